#include "cli/RunReport.h"

#include "photo/AtomicSave.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <sys/stat.h>

Problem RunReport::check(const QString &path, const QSet<Identity> &readFiles)
{
    if (path.isEmpty() || path == QStringLiteral("-"))
        return {};
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {}; // nothing there yet: nothing it could destroy
    if (S_ISLNK(st.st_mode))
        return Problem(Problem::Code::ReportIsLink, path);
    if (!S_ISREG(st.st_mode))
        return Problem(Problem::Code::ReportNotARegularFile, path);
    if (readFiles.contains({quint64(st.st_dev), quint64(st.st_ino)}))
        return Problem(Problem::Code::ReportOverSource, path);
    return {};
}

RunReport::Identity RunReport::identity(const QString &path)
{
    struct stat st;
    const int result = path == QStringLiteral("-") ? fstat(fileno(stdin), &st)
                                                   : stat(QFile::encodeName(path).constData(), &st);
    return result == 0 ? Identity{quint64(st.st_dev), quint64(st.st_ino)} : Identity{0, 0};
}

RunReport::RunReport(const QString &path) : m_path(path)
{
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
        m_stdout.flush();
    } else {
        m_lines += bytes;
    }
}

Problem RunReport::finish()
{
    if (m_path.isEmpty() || m_stdout.isOpen())
        return {};
    return AtomicSave::write(m_path, {m_lines});
}
