#pragma once

#include <QDate>
#include <QString>

// The copies' names chosen by a pattern: "{name}" (the source's name without
// its extension), "{n}" (the copy's number in listing order, from 1; "{n:4}"
// pads it to four digits) and "{date}" (the day the photo was taken,
// YYYY-MM-DD); ".jpg" is always added. With no pattern a JPEG keeps its name
// and any other source gets ".jpg" in place of its extension.
namespace CopyName {

enum class Check
{
    Valid,
    HasSlash,     // a copy's name, not a path
    UnknownField, // a "{...}" that is none of the above, or a "{" left open
};
Check check(const QString &pattern);

// Whether any copy's name needs the photo's date.
bool needsDate(const QString &pattern);

// The copy's file name for a source's file name; pattern is valid.
QString make(const QString &pattern, const QString &sourceName, int number, const QDate &date);

} // namespace CopyName
