#pragma once

#include "photo/PhotoFields.h"

#include <QString>
#include <QStringList>

// The fields a signature's text may quote, {year} to {name}, and the text
// they make for one picture. The one place that knows them: the window's
// preview, folder signing and the command line all fill them here.
namespace SignatureText {

// The fields the text names that do not exist, each with its braces, in the
// order written; empty when every one is known.
QStringList unknownFields(const QString &text);

// Whether the text names any field, so that a plain text costs nothing.
bool hasFields(const QString &text);

struct Filled
{
    QString text;
    // The fields the picture has no value for (they stay empty), braces and all.
    QStringList missing;
};

// text with each field replaced by the picture's value; fileName is the
// picture's file, for {name}. An unknown field stays as written.
Filled fill(const QString &text, const PhotoFields &fields, const QString &fileName);

} // namespace SignatureText
