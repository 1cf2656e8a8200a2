#pragma once

#include <QLabel>

// A picture stretched to the control's own size. Unlike a plain label it
// keeps its colours while the window is disabled: the photograph must not
// turn grey while the save preview or the viewer has the main window.
class StretchedImage : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
