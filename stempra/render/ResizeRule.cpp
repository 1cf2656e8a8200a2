/*
 * Parses, prints and applies a rule for shrinking a copy to a long edge, into a box or by a
 * percentage. The rule becomes a scale factor capped at 1, and then a pixel size.
 */
#include "render/ResizeRule.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Beyond any picture a JPEG can hold.
constexpr int MaxEdge = 65535;

} // namespace

std::optional<ResizeRule> ResizeRule::parse(const QString &text)
{
    // Accepts either one to five digits with an optional x and a second number, or up to three
    // digits with an optional decimal part after a point or comma, followed by %. Whitespace may
    // surround the parts, so "12,5 %" reads as 12.5 percent.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:(\\d{1,5})(?:\\s*[xX]\\s*(\\d{1,5}))?|(\\d{1,3}(?:[.,]\\d+)?)\\s*%)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    ResizeRule rule;
    if (match.capturedLength(3) > 0) {
        rule.kind = Kind::Percent;
        rule.percent = match.captured(3).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (rule.percent <= 0.0 || rule.percent > 100.0)
            return std::nullopt;
        return rule;
    }
    rule.width = match.captured(1).toInt();
    rule.kind = Kind::LongEdge;
    if (match.capturedLength(2) > 0) {
        rule.kind = Kind::Box;
        rule.height = match.captured(2).toInt();
    }
    // Numbers the pattern accepts can still be 0 or, with five digits, above MaxEdge; both are
    // refused.
    if (rule.width < 1 || rule.width > MaxEdge ||
        (rule.kind == Kind::Box && (rule.height < 1 || rule.height > MaxEdge)))
        return std::nullopt;
    return rule;
}

QString ResizeRule::text() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::LongEdge:
        return QString::number(width);
    case Kind::Box:
        return QStringLiteral("%1x%2").arg(width).arg(height);
    case Kind::Percent:
        return QString::number(percent) + QLatin1Char('%');
    }
    return {};
}

double ResizeRule::factor(QSize source) const
{
    if (source.isEmpty())
        return 1.0;
    double f = 1.0;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::LongEdge:
        // For a 4000 x 3000 source and width 2048 this is 0.512.
        f = double(width) / std::max(source.width(), source.height());
        break;
    case Kind::Box:
        f = std::min(double(width) / source.width(), double(height) / source.height());
        break;
    case Kind::Percent:
        f = percent / 100.0;
        break;
    }
    return std::min(f, 1.0);
}

QSize ResizeRule::outputSize(QSize source) const
{
    const double f = factor(source);
    if (f >= 1.0)
        return source;
    // The bounding side lands on its bound exactly: f was derived from it.
    auto side = [f](int length) { return std::max(1, int(std::lround(length * f))); };
    const QSize size(side(source.width()), side(source.height()));
    return size;
}
