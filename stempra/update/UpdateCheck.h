#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class Dialogs;
class NetworkState;
class QWidget;

// "Controlla aggiornamenti": asks the maker's web site for the newest version
// number and tells the user whether it is above ours. The window stays
// responsive meanwhile; a second check can't start until the first is done.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr qint16 ProgramVersion = 301;
    static constexpr const char *VersionPath = "/signvers.txt";
    // Ours until the project has a web site of its own.
    static constexpr const char *DefaultHost = "www.stempra.example";

    // Asks the system whether it is on-line.
    explicit UpdateCheck(Dialogs &dialogs, QObject *parent = nullptr);
    UpdateCheck(Dialogs &dialogs, NetworkState &network, QObject *parent = nullptr);

    // STEMPRA_UPDATE_HOST ("host" or "host:port") when set, else DefaultHost.
    static QString configuredHost();

    QString host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setNetworkState(NetworkState &network) { m_network = &network; }
    bool isRunning() const { return m_running; }

    // Runs the whole check and shows its outcome over owner. Does nothing
    // while a check is already running.
    void run(QWidget *owner);

signals:
    // For the caller's menu item: disable it while a check runs.
    void runningChanged(bool running);

private:
    Dialogs &m_dialogs;
    NetworkState *m_network;
    QString m_host;
    std::chrono::milliseconds m_timeout;
    bool m_running = false;
};
