#include "UpdateCheck.h"

#include "HttpFetch.h"
#include "LeadingNumber.h"
#include "platform/Dialogs.h"
#include "platform/QtNetworkState.h"

#include <QPointer>
#include <QWidget>

namespace {
// Holds no state of its own; one serves every check.
QtNetworkState systemNetwork;
} // namespace

UpdateCheck::UpdateCheck(Dialogs &dialogs, QObject *parent)
    : UpdateCheck(dialogs, systemNetwork, parent)
{
}

UpdateCheck::UpdateCheck(Dialogs &dialogs, NetworkState &network, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_network(&network), m_host(configuredHost()),
      m_timeout(HttpFetch::DefaultTimeout)
{
}

QString UpdateCheck::configuredHost()
{
    const QString host = qEnvironmentVariable("STEMPRA_UPDATE_HOST").trimmed();
    return host.isEmpty() ? QString::fromLatin1(DefaultHost) : host;
}

void UpdateCheck::run(QWidget *owner)
{
    if (m_running)
        return;
    if (m_network->reach() == NetworkState::Reach::Offline) {
        m_dialogs.message(owner, Dialogs::Icon::Error,
                          QStringLiteral("Non sei collegato ad Internet!"));
        return;
    }

    m_running = true;
    emit runningChanged(true);
    // Events are processed during the fetch, so the owner, or this object
    // with it, may be gone when it returns.
    const QPointer<UpdateCheck> self(this);
    const QPointer<QWidget> ownerAlive(owner);
    const QString host = m_host;
    const QString text = HttpFetch::fetchUrlText(
        QStringLiteral("http://") + host + QLatin1String(VersionPath), m_timeout);
    if (!self)
        return;
    m_running = false;
    emit runningChanged(false);
    if (!self || (owner && !ownerAlive))
        return;
    // The program is quitting under the check: nobody is waiting for an
    // answer any more.
    if (text == QLatin1String("WININET Error: 12017"))
        return;

    if (LeadingNumber(text) > ProgramVersion)
        m_dialogs.message(
            owner, Dialogs::Icon::Information,
            QStringLiteral("E' presente una nuova versione di questo programma sul sito\n") + host);
    else
        m_dialogs.message(owner, Dialogs::Icon::Information,
                          QStringLiteral("Per ora, non esiste una nuova versione"));
}
