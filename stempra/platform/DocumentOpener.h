#pragma once

#include <QString>

// Hands a document to whatever the desktop shows it with, without waiting.
// Tests put a stand-in in its place that can fail on demand.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    // path is an absolute file path. False when nothing could be started.
    virtual bool open(const QString &path) = 0;
};
