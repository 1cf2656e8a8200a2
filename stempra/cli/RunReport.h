#pragma once

#include "photo/Problem.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>

#include <utility>

// --report: one JSON object per line and per input, in file order. The file
// is written whole at the end, through the same atomic save as the copies,
// so that a failed or stopped run never leaves half a report over the last
// one; "-" streams each line to standard output as it comes.
class RunReport
{
public:
    // A file by device and inode.
    using Identity = std::pair<quint64, quint64>;

    // Why the report must not go to path: a file the run reads (a picture or
    // the list), a link, or anything but a regular file. Checked before the
    // run, so that a refused report costs nothing.
    static Problem check(const QString &path, const QSet<Identity> &readFiles);
    // The identity of what path names, following links; nullopt-like
    // {0, 0} when there is nothing.
    static Identity identity(const QString &path);

    explicit RunReport(const QString &path = QString());

    bool isWanted() const { return !m_path.isEmpty(); }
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
