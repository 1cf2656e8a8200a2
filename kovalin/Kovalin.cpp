/*
 * A progress-bar control built from a bordered frame, an inner clipping widget, a stretched image
 * label and a percentage label drawn over it. The setters store a value, clear or set m_lastError
 * and tell the site which property changed. setValue redraws through UpdateBar at run time, and
 * resizeHandling redraws after every resize and every ShowPercentage change. load and save persist
 * Min, Max and ShowPercentage (key "Percentuale") through the property bag; Value is not
 * persisted. A counter shared by every instance in the process tracks how many controls are alive,
 * so the factory can report when unloading is allowed.
 */
#include "Kovalin.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Incremented in each constructor and decremented in each destructor. It is atomic, so
// liveInstances reads a whole value from any thread.
std::atomic<int> liveCount{0};

constexpr int DefaultMin = 0;
constexpr int DefaultMax = 32767;
constexpr bool DefaultShowPercentage = true;

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Guards the conversion to int. For example, an inner width of 200 with Value 2,000,000,000, Min 0
// and Max 1 gives 4e11, which fails this check.
bool fitsInt(double x)
{
    return x >= double(std::numeric_limits<int>::min()) &&
           x <= double(std::numeric_limits<int>::max());
}

// A value such as "abc" makes toInt report failure, so the default is used.
int readInt(const KovalinPropertyBag &bag, const QString &key, int defaultValue)
{
    bool ok = false;
    const int value = bag.readProperty(key, defaultValue).toInt(&ok);
    // An entry we cannot read as a number counts as absent.
    return ok ? value : defaultValue;
}

} // namespace

Kovalin::Kovalin(QWidget *parent, KovalinSite *site)
    : QFrame(parent), m_site(site), m_inner(new QWidget(this)), m_shpBar(new QLabel(m_inner)),
      m_lblPerc(new QLabel(m_inner))
{
    // Set before any child exists, so each constructed control is counted exactly once.
    ++liveCount;
    setObjectName(QStringLiteral("Kovalin"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_inner->setObjectName(QStringLiteral("inner"));
    m_shpBar->setObjectName(QStringLiteral("shpBar"));
    m_shpBar->setPixmap(QPixmap(QStringLiteral(":/kovalin/coral.png")));
    m_shpBar->setScaledContents(true);

    m_lblPerc->setObjectName(QStringLiteral("lblPerc"));
    QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    m_lblPerc->setFont(font);
    QPalette labelPal = m_lblPerc->palette();
    labelPal.setColor(QPalette::WindowText, Qt::white);
    m_lblPerc->setPalette(labelPal);
    m_lblPerc->setAutoFillBackground(false);
    // Puts the text above the bar texture. Both are children of m_inner.
    m_lblPerc->raise();

    resize(235, 28);
    // Sizes m_inner to the initial contents rectangle before any resize event arrives.
    syncInnerArea();
}

Kovalin::~Kovalin()
{
    --liveCount;
}

int Kovalin::liveInstances()
{
    return liveCount;
}

QSize Kovalin::sizeHint() const
{
    return QSize(235, 28);
}

bool Kovalin::ShowPercentage() const
{
    // The label's own flag: isVisible() would also depend on our parent.
    return !m_lblPerc->isHidden();
}

void Kovalin::setMax(int value)
{
    m_lastError = KovalinLib::NoError;
    m_Max = value;
    notify(QStringLiteral("Max"));
}

void Kovalin::setMin(int value)
{
    m_lastError = KovalinLib::NoError;
    m_Min = value;
    notify(QStringLiteral("Min"));
}

void Kovalin::setValue(int value)
{
    // Stored first, so that a failed drawing still keeps the new value.
    m_Value = value;
    m_lastError = KovalinLib::NoError;
    if (userMode())
        m_lastError = UpdateBar(m_Value);
    if (m_lastError == KovalinLib::NoError)
        notify(QStringLiteral("Value"));
}

void Kovalin::setShowPercentage(bool show)
{
    m_lblPerc->setVisible(show);
    m_lastError = resizeHandling();
}

void Kovalin::initNew()
{
    // Only stores the values and notifies the site. Nothing is redrawn until the next resize or
    // Value put.
    setMin(DefaultMin);
    setMax(DefaultMax);
}

int Kovalin::load(const KovalinPropertyBag &bag)
{
    setMin(readInt(bag, QStringLiteral("Min"), DefaultMin));
    setMax(readInt(bag, QStringLiteral("Max"), DefaultMax));
    // setShowPercentage redraws through resizeHandling, so the error returned comes from drawing
    // with the Min and Max just loaded.
    setShowPercentage(
        bag.readProperty(QStringLiteral("Percentuale"), DefaultShowPercentage).toBool());
    return m_lastError;
}

void Kovalin::save(KovalinPropertyBag &bag) const
{
    // The bag keeps no entry for a value equal to its default, so a control left at its defaults
    // saves nothing.
    bag.writeProperty(QStringLiteral("Min"), m_Min, DefaultMin);
    bag.writeProperty(QStringLiteral("Max"), m_Max, DefaultMax);
    bag.writeProperty(QStringLiteral("Percentuale"), ShowPercentage(), DefaultShowPercentage);
}

void Kovalin::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A container's resize has no caller to hand an error to; the bar then
    // keeps its previous state until the next put.
    resizeHandling();
}

int Kovalin::resizeHandling()
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblPerc->setAutoFillBackground(false);
    syncInnerArea();

    int result = KovalinLib::NoError;
    // In design mode Value is ignored entirely.
    if (!userMode()) {
        // The designer always sees a full bar.
        m_shpBar->setGeometry(0, 0, m_inner->width(), m_inner->height());
        m_lblPerc->setText(QStringLiteral("100%"));
        m_lblPerc->adjustSize();
        centreLabel();
    } else {
        result = UpdateBar(m_Value);
    }
    m_lblPerc->setVisible(ShowPercentage());
    return result;
}

int Kovalin::UpdateBar(const int &value)
{
    syncInnerArea();
    int W = 0;
    // Only values of 1 or more are scaled; zero or a negative value leaves an empty bar, whatever
    // Min is. Example: inner width 200, Min 0, Max 400, Value 100 gives 200*100/400 = 50 pixels
    // and 5000/200 = "25%". With width 233, Max 2, Value 1, 116.5 rounds to the even 116.
    if (value >= 1) {
        const float SW = float(m_inner->width());
        const int max = Max();
        const int min = Min();
        int D1 = 0;
        int D2 = 0;
        // On these early returns the bar and the label keep their previous geometry and text.
        if (__builtin_sub_overflow(value, min, &D1) || __builtin_sub_overflow(max, min, &D2))
            return KovalinLib::Overflow;
        if (D2 == 0)
            return KovalinLib::DivisionByZero;
        const double quotient = double(SW) * double(D1) / double(D2);
        if (!std::isfinite(quotient))
            return KovalinLib::DivisionByZero;
        const double rounded = roundHalfEven(quotient);
        if (!fitsInt(rounded))
            return KovalinLib::Overflow;
        W = int(rounded);
        // A value below Min would give a negative length: show an empty bar.
        if (W < 0)
            W = 0;
    }

    const float SH = float(m_inner->height());
    m_shpBar->setGeometry(0, 0, W, int(SH));

    const float SW = float(m_inner->width());
    int W100 = 0;
    if (__builtin_mul_overflow(W, 100, &W100))
        return KovalinLib::Overflow;
    // By this point the bar has been resized, but the label still shows its old text.
    if (SW == 0.0f)
        return KovalinLib::DivisionByZero;
    const int P = int(roundHalfEven(double(W100) / double(SW)));

    m_lblPerc->setText(QString::number(P) + QLatin1Char('%'));
    m_lblPerc->adjustSize();
    centreLabel();
    m_lblPerc->setVisible(ShowPercentage());
    return KovalinLib::NoError;
}

void Kovalin::centreLabel()
{
    const float SW = float(m_inner->width());
    const float SH = float(m_inner->height());
    // A label wider than the area gets a negative offset, so m_inner clips it equally on both
    // sides.
    const float left = (SW - float(m_lblPerc->width())) / 2.0f;
    const float top = (SH - float(m_lblPerc->height())) / 2.0f;
    m_lblPerc->move(qRound(left), qRound(top));
}

void Kovalin::syncInnerArea()
{
    QRect inner = contentsRect();
    // A frame smaller than its border gives a negative contents size, which is clamped to an empty
    // area.
    inner.setWidth(qMax(0, inner.width()));
    inner.setHeight(qMax(0, inner.height()));
    // Sets the geometry only on a real change, so m_inner is not resized again needlessly.
    if (m_inner->geometry() != inner)
        m_inner->setGeometry(inner);
}

bool Kovalin::userMode() const
{
    // Without a site the control always acts as at run time.
    return m_site ? m_site->ambientUserMode() : true;
}

void Kovalin::notify(const QString &name)
{
    if (m_site)
        m_site->propertyChanged(name);
}
