#pragma once

#include "render/ResizeRule.h"

#include <QComboBox>

#include <optional>

// "Ridimensiona": how much smaller the copies are made. The user picks a
// common size or types one as ResizeRule reads it ("2048", "1080x1080",
// "50%"); the first entry keeps the picture's size.
class ResizeBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ResizeBox(QWidget *parent = nullptr);

    // Nothing while the typed text is not a size.
    std::optional<ResizeRule> rule() const;
    void setSpec(const ResizeRule &rule);

signals:
    // A valid choice was made (typed text once it reads as a size).
    void specChanged(const ResizeRule &rule);

private:
    void textEdited(const QString &text);
};
