/*
 * Collects one JSON line per input for --report. With no path, add() and finish() do nothing; with
 * "-", each line goes to standard output at once; otherwise the lines build up in memory and
 * finish() writes them in one atomic save.
 */
#include "cli/RunReport.h"

#include "photo/AtomicSave.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

RunReport::RunReport(const QString &path) : m_path(path)
{
    // Whether m_stdout is open is later the test for streaming mode.
    if (m_path == QStringLiteral("-"))
        m_stdout.open(stdout, QIODevice::WriteOnly);
}

void RunReport::add(const QString &source, const QString &output, const char *status,
                    const QString &reason, qint64 ms)
{
    if (m_path.isEmpty())
        return;
    const QJsonObject line{
        {QStringLiteral("path"), source},
        {QStringLiteral("output"), output},
        {QStringLiteral("status"), QLatin1String(status)},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("ms"), ms},
    };
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    if (m_stdout.isOpen()) {
        m_stdout.write(bytes);
        // Flushed per line, so a reader of the pipe sees each record as it happens.
        m_stdout.flush();
    } else {
        m_lines += bytes;
    }
}

Problem RunReport::finish()
{
    // An empty Problem is returned when no file is to be written.
    if (m_path.isEmpty() || m_stdout.isOpen())
        return {};
    return AtomicSave::write(m_path, {m_lines});
}
