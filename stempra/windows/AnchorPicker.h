#pragma once

#include "render/Placement.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QDoubleSpinBox;

// Nine buttons for the point the signature holds on to, with its distance
// from the edges and its height, both in percent of the picture's short side.
class AnchorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit AnchorPicker(QWidget *parent = nullptr);

    Anchor anchor() const;
    double marginPct() const;
    double sizePct() const;
    // The placement the controls stand for.
    Placement placement() const { return anchoredPlacement(anchor(), marginPct(), sizePct()); }
    // Shows values without announcing them.
    void setValues(Anchor anchor, double marginPct, double sizePct);
    QAbstractButton *button(Anchor anchor) const;
    QDoubleSpinBox *marginBox() const { return m_margin; }
    QDoubleSpinBox *sizeBox() const { return m_size; }

signals:
    // The user picked a point or changed a value.
    void placementChosen(const Placement &placement);

private:
    QButtonGroup *m_group;
    QDoubleSpinBox *m_margin;
    QDoubleSpinBox *m_size;
};
