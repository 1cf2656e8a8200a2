#include "update/UpdateCheck.h"

#include "update/HttpFetch.h"
#include "update/LeadingNumber.h"
#include "platform/Dialogs.h"
#include "platform/QtNetworkState.h"

#include <QPointer>
#include <QWidget>

namespace {
// Holds no state of its own; one serves every check.
QtNetworkState systemNetwork;

// Why a fetch brought no version file, in the user's words; "" when it did.
QString fetchFailure(const QString &text, const QString &host)
{
    const int status = HttpFetch::lastStatusCode();
    if (status >= 400)
        return UpdateCheck::tr("il server ha risposto con l'errore HTTP %1").arg(status);
    if (status != 0 || !text.startsWith(QLatin1String("WININET Error")))
        return QString();
    // "WININET Error: <code>", or "WININET Error 12003: <text>" for the rest.
    const QLatin1String coded("WININET Error: ");
    switch (text.startsWith(coded) ? text.mid(coded.size()).toInt() : 0) {
    case 12002:
        return UpdateCheck::tr("il server non ha risposto in tempo");
    case 12005:
    case 12006:
        return UpdateCheck::tr("l'indirizzo del server \"%1\" non è valido").arg(host);
    case 12007:
        return UpdateCheck::tr("il server \"%1\" non è stato trovato").arg(host);
    case 12029:
        return UpdateCheck::tr("il server ha rifiutato la connessione");
    case 12030:
        return UpdateCheck::tr("la connessione si è interrotta prima della risposta");
    case 12152:
    case 12156:
        return UpdateCheck::tr("il server ha dato una risposta non valida");
    case 12157:
        return UpdateCheck::tr("la connessione sicura non è riuscita");
    case 12163:
        return UpdateCheck::tr("la rete non è disponibile");
    default:
        return UpdateCheck::tr("errore di rete");
    }
}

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
        m_dialogs.message(owner, Dialogs::Icon::Error, tr("Non sei collegato ad Internet!"));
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

    // A check that could not be made must not pass for "no new version".
    if (const QString reason = fetchFailure(text, host); !reason.isEmpty()) {
        m_dialogs.message(owner, Dialogs::Icon::Error,
                          tr("Impossibile controllare gli aggiornamenti: %1.").arg(reason));
        return;
    }
    if (LeadingNumber(text) > ProgramVersion)
        m_dialogs.message(
            owner, Dialogs::Icon::Information,
            tr("E' presente una nuova versione di questo programma sul sito\n%1").arg(host));
    else
        m_dialogs.message(owner, Dialogs::Icon::Information,
                          tr("Per ora, non esiste una nuova versione"));
}
