/*
 * Builds a 3 by 3 grid of checkable buttons in one QButtonGroup, which is exclusive by default,
 * plus two percent spin boxes beside it. Button ids 0 to 8 follow AnchorNames row by row, so an id
 * converts straight to an Anchor and back. Each user change, whether a click on a point or a
 * finished value in a box, emits placementChosen with placement() built from the current controls.
 * setValues fills the controls with those signals blocked.
 */
#include "windows/AnchorPicker.h"

#include "render/SignatureLimits.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Row by row, as the enum runs.
const char *const AnchorNames[] = {
    QT_TRANSLATE_NOOP("AnchorPicker", "In alto a sinistra"),
    QT_TRANSLATE_NOOP("AnchorPicker", "In alto al centro"),
    QT_TRANSLATE_NOOP("AnchorPicker", "In alto a destra"),
    QT_TRANSLATE_NOOP("AnchorPicker", "Al centro a sinistra"),
    QT_TRANSLATE_NOOP("AnchorPicker", "Al centro"),
    QT_TRANSLATE_NOOP("AnchorPicker", "Al centro a destra"),
    QT_TRANSLATE_NOOP("AnchorPicker", "In basso a sinistra"),
    QT_TRANSLATE_NOOP("AnchorPicker", "In basso al centro"),
    QT_TRANSLATE_NOOP("AnchorPicker", "In basso a destra"),
};

// Spin boxes show one decimal and step by half a percent; setValue clamps to the range given here.
QDoubleSpinBox *percentBox(double min, double max, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    // A value typed digit by digit is not a placement until it is finished.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace

AnchorPicker::AnchorPicker(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)),
      m_margin(percentBox(SignatureLimits::MinMarginPct, SignatureLimits::MaxMarginPct, this)),
      m_size(percentBox(SignatureLimits::MinSizePct, SignatureLimits::MaxSizePct, this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    // Id i goes to row i / 3 and column i % 3; for example, id 5 lands at row 1, column 2, "Al
    // centro a destra".
    for (int i = 0; i < 9; ++i) {
        auto *b = new QToolButton(this);
        b->setCheckable(true);
        b->setFixedSize(18, 18);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setToolTip(tr(AnchorNames[i]));
        b->setAccessibleName(tr(AnchorNames[i]));
        m_group->addButton(b, i);
        grid->addWidget(b, i / 3, i % 3);
    }
    // Exactly one point is checked from the start, so the exclusive group always has a checked id
    // unless a caller passes an unknown anchor.
    m_group->button(static_cast<int>(Anchor::BottomRight))->setChecked(true);

    auto *marginLabel = new QLabel(tr("Margine"), this);
    marginLabel->setBuddy(m_margin);
    // These starting values are set before the signals are connected at the end, so building the
    // picker emits nothing.
    m_margin->setValue(2.0);
    m_margin->setAccessibleName(tr("Margine in percentuale del lato corto"));
    auto *sizeLabel = new QLabel(tr("Altezza"), this);
    sizeLabel->setBuddy(m_size);
    m_size->setValue(5.0);
    m_size->setAccessibleName(tr("Altezza del testo in percentuale del lato corto"));
    // The values line up with the top and bottom rows of points, so the
    // picker is no taller than the panels beside it.
    m_margin->setFixedHeight(19);
    m_size->setFixedHeight(19);
    // Empty column 3 is a six-pixel gap between the points and the labels; the labels sit in rows
    // 0 and 2, beside the top and bottom points.
    grid->setColumnMinimumWidth(3, 6);
    grid->addWidget(marginLabel, 0, 4);
    grid->addWidget(m_margin, 0, 5);
    grid->addWidget(sizeLabel, 2, 4);
    grid->addWidget(m_size, 2, 5);
    setAccessibleName(tr("Punto di ancoraggio della firma"));

    // Connected last so that every setup step above stays silent.
    const auto announce = [this] { emit placementChosen(placement()); };
    connect(m_group, &QButtonGroup::idClicked, this, announce);
    connect(m_margin, &QDoubleSpinBox::valueChanged, this, announce);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, announce);
}

Anchor AnchorPicker::anchor() const
{
    // qMax turns the -1 that checkedId gives when no button is checked into id 0.
    return static_cast<Anchor>(qMax(0, m_group->checkedId()));
}

double AnchorPicker::marginPct() const
{
    return m_margin->value();
}

double AnchorPicker::sizePct() const
{
    return m_size->value();
}

QAbstractButton *AnchorPicker::button(Anchor anchor) const
{
    return m_group->button(static_cast<int>(anchor));
}

void AnchorPicker::setValues(Anchor anchor, double marginPct, double sizePct)
{
    // Blocks all three controls: the spin boxes would otherwise emit valueChanged, and with it
    // placementChosen, for values the user never chose.
    const QSignalBlocker group(m_group), margin(m_margin), size(m_size);
    m_group->button(static_cast<int>(anchor))->setChecked(true);
    m_margin->setValue(marginPct);
    m_size->setValue(sizePct);
}
