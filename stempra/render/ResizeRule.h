#pragma once

#include <QSize>
#include <QString>

#include <optional>

// How much smaller a copy is made: to a long edge, into a box, or by a
// percentage. Never larger than the source, and the proportions are kept.
struct ResizeRule
{
    enum class Kind
    {
        None,
        LongEdge, // width: the long edge in pixels
        Box,      // width x height: fit within
        Percent   // percent of each side
    };
    Kind kind = Kind::None;
    int width = 0;
    int height = 0;
    double percent = 100.0;

    // "2048", "1080x1080" or "50%"; nothing for any other text.
    static std::optional<ResizeRule> parse(const QString &text);
    // The form parse() reads; "" for none.
    QString text() const;

    bool isNone() const { return kind == Kind::None; }
    // The copy's size for a picture of source's size.
    QSize outputSize(QSize source) const;
    // outputSize's factor: output over source, at most 1.
    double factor(QSize source) const;

    bool operator==(const ResizeRule &) const = default;
};
