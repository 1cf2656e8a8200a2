/*
 * Draws one progress line on the given stream and redraws it in place with a carriage return and
 * an erase-to-end-of-line escape. show() limits redraws using the clock started in the
 * constructor, and clear() wipes the line only once show() has drawn one.
 */
#include "cli/ProgressLine.h"

#include <QLocale>
#include <QTextStream>

ProgressLine::ProgressLine(QTextStream &err) : m_err(err)
{
    m_clock.start();
}

void ProgressLine::show(int done, int total)
{
    const qint64 now = m_clock.elapsed();
    // Redraws are skipped within 200 ms of the last one, except when done reaches total. Because
    // m_shownAt starts at -1000, the first call draws.
    if (done < total && now - m_shownAt < 200)
        return;
    m_shownAt = now;
    const double rate = now > 0 ? done * 1000.0 / double(now) : 0.0;
    QString left = QStringLiteral("--:--");
    if (rate > 0) {
        // For example, 120 done in 3400 ms gives about 35.3 per second, so (1000 - 120) / 35.3 +
        // 0.5 rounds to 25 seconds and is shown as "0:25".
        const qint64 seconds = qint64((total - done) / rate + 0.5);
        left = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    }
    // The rate's decimal mark follows the language of the line: the
    // translation names the locale its numbers are written in.
    const QLocale numbers(tr("it_IT", "locale of the numbers in the progress line"));
    m_err << QStringLiteral("\r\033[K")
          << tr("Firmate %1 di %2 · %3 immagini/s · %4 alla fine")
                 .arg(done)
                 .arg(total)
                 .arg(numbers.toString(rate, 'f', 1), left)
          << Qt::flush;
    m_shown = true;
}

void ProgressLine::clear()
{
    if (m_shown)
        m_err << QStringLiteral("\r\033[K") << Qt::flush;
}
