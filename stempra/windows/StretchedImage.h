#pragma once

#include <QLabel>

// A picture fitted into the control with its proportions, centred, on the
// window's background. Unlike a plain label it keeps its colours while the
// window is disabled: the photograph must not turn grey while the save
// preview or the viewer has the main window.
class StretchedImage : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Where a picture of pictureSize is drawn in a box: the largest rectangle
    // of its proportions that fits, centred.
    static QRect fittedRect(const QSize &pictureSize, const QRect &box);

protected:
    void paintEvent(QPaintEvent *event) override;
};
