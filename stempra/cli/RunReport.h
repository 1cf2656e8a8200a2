#pragma once

#include "photo/Problem.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// --report: one JSON object per line and per input, in file order. The file
// is written whole at the end, through the same atomic save as the copies,
// so that a failed or stopped run never leaves half a report over the last
// one; "-" streams each line to standard output as it comes. Where it may go
// is OutputCheck's to say, before the run.
class RunReport
{
public:
    explicit RunReport(const QString &path = QString());

    // The status is one of signed, skipped, failed, clipped.
    void add(const QString &source, const QString &output, const char *status,
             const QString &reason, qint64 ms);
    // Writes the file; the Problem names it when it could not be written.
    Problem finish();

private:
    QString m_path;
    QByteArray m_lines;
    QFile m_stdout;
};
