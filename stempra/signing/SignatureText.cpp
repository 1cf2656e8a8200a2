/*
 * Expands the {field} placeholders in a signature's text for one picture. A single brace pattern
 * finds each field, and valueOf maps a field name to the picture's value. Both the known-field
 * check and the filler go through valueOf, so a field added there is known and filled at once.
 * valueOf returns nothing for an unknown name and an empty string for a known field the picture
 * lacks.
 */
#include "signing/SignatureText.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace SignatureText {

namespace {

const QRegularExpression &fieldPattern()
{
    // Built once and shared. A field holds no braces, so in "{a{b}" only "{b}" matches, and
    // capture 1 is the name between the braces.
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]*)\\}"));
    return pattern;
}

// The value of a known field, or nothing for a field we do not know.
std::optional<QString> valueOf(const QString &name, const PhotoFields &f, const QString &fileName)
{
    if (name == QLatin1String("year"))
        return f.taken.isValid() ? QString::number(f.taken.date().year()) : QString();
    if (name == QLatin1String("date"))
        return f.taken.isValid() ? f.taken.date().toString(Qt::ISODate) : QString();
    if (name == QLatin1String("author"))
        return f.artist.trimmed();
    if (name == QLatin1String("copyright"))
        return f.copyright.trimmed();
    if (name == QLatin1String("camera"))
        return f.camera().trimmed();
    if (name == QLatin1String("lens"))
        return f.lens.trimmed();
    if (name == QLatin1String("name"))
        return QFileInfo(fileName).completeBaseName();
    return std::nullopt;
}

} // namespace

QStringList unknownFields(const QString &text)
{
    QStringList unknown;
    for (auto it = fieldPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only whether valueOf knows the name matters here, so the picture's fields are left
        // empty. A field written twice is listed once.
        if (!valueOf(m.captured(1), PhotoFields(), QString()) && !unknown.contains(m.captured(0)))
            unknown << m.captured(0);
    }
    return unknown;
}

bool hasFields(const QString &text)
{
    return text.contains(QLatin1Char('{'));
}

Filled fill(const QString &text, const PhotoFields &fields, const QString &fileName)
{
    Filled filled;
    qsizetype from = 0;
    for (auto it = fieldPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // from marks the end of the previous match. For "By {author} {x}" with no artist, the
        // result is "By  {x}" and missing holds "{author}".
        filled.text += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const std::optional<QString> value = valueOf(m.captured(1), fields, fileName);
        if (!value) {
            filled.text += m.captured(0);
            continue;
        }
        if (value->isEmpty() && !filled.missing.contains(m.captured(0)))
            filled.missing << m.captured(0);
        filled.text += *value;
    }
    filled.text += text.mid(from);
    return filled;
}

} // namespace SignatureText
