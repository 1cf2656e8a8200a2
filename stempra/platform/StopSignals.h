#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a Qt signal on the thread that created this
// object, through a pipe the handler writes to. A second such signal ends
// the program at once, after removing the temporary files of the copies
// still being written. One instance at a time; the handlers are put back as
// they were when it is destroyed.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    // cleanup runs inside the handler of a second signal, so it must be
    // async-signal-safe.
    explicit StopSignals(void (*cleanup)() = nullptr, QObject *parent = nullptr);
    ~StopSignals() override;

    // The first signal received, or 0.
    int received() const { return m_received; }

signals:
    void stopRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
