#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

class QTextStream;

// "Firmate 120 di 1000 · 35,2 immagini/s · 0:25 alla fine", redrawn in place
// on a terminal at most a few times a second.
class ProgressLine
{
    Q_DECLARE_TR_FUNCTIONS(ProgressLine)

public:
    explicit ProgressLine(QTextStream &err);
    void show(int done, int total);
    // Wipes the line, so that the summary starts on a clean one.
    void clear();

private:
    QTextStream &m_err;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1000;
    bool m_shown = false;
};
