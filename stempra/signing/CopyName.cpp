/*
 * Turns a copy-name pattern into a file name: check() accepts a pattern only when every brace
 * belongs to a known field and there is no slash, and make() expands the fields in one pass over
 * the pattern's matches. The single regular expression serves both, so a field that check()
 * accepts is one that make() fills in. For example, "{name}-{n:3}" with the source "IMG.JPG" and
 * number 12 gives "IMG-012.jpg".
 */
#include "signing/CopyName.h"

#include <QRegularExpression>

namespace CopyName {

namespace {

const QRegularExpression &fieldPattern()
{
    // The width in "{n:w}" is one digit from 1 to 9, so "{n:0}" or "{n:10}" stays unmatched and
    // check() reports it as unknown.
    static const QRegularExpression field(QStringLiteral("\\{(name|n|n:([1-9])|date)\\}"));
    return field;
}

bool keepsExtension(const QString &suffix)
{
    return suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

} // namespace

Check check(const QString &pattern)
{
    if (pattern.contains(QLatin1Char('/')))
        return Check::HasSlash;
    QString rest = pattern;
    // Once every known field is removed, any brace that is left is an unknown field or one left
    // open.
    rest.remove(fieldPattern());
    if (rest.contains(QLatin1Char('{')) || rest.contains(QLatin1Char('}')))
        return Check::UnknownField;
    return Check::Valid;
}

bool needsDate(const QString &pattern)
{
    return pattern.contains(QLatin1String("{date}"));
}

QString make(const QString &pattern, const QString &sourceName, int number, const QDate &date)
{
    const qsizetype dot = sourceName.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a name, not an extension.
    const QString stem = dot > 0 ? sourceName.left(dot) : sourceName;
    // With no pattern, "photo.jpeg" keeps its name and "pic.png" becomes "pic.jpg".
    if (pattern.isEmpty())
        return dot > 0 && keepsExtension(sourceName.mid(dot + 1))
                   ? sourceName
                   : stem + QLatin1String(".jpg");
    QString name;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = fieldPattern().globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the literal text between the previous field and this one.
        name += pattern.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString field = m.captured(1);
        if (field == QLatin1String("name"))
            name += stem;
        else if (field == QLatin1String("date"))
            name += date.toString(QStringLiteral("yyyy-MM-dd"));
        else
            name += QStringLiteral("%1").arg(number, m.captured(2).toInt(), 10, QLatin1Char('0'));
    }
    name += pattern.mid(from);
    return name + QLatin1String(".jpg");
}

} // namespace CopyName
