/*
 * Fetches a URL's body as text over plain HTTP with Qt's network stack, and reports failures as
 * WinINet-style error strings. fetchUrlText clears the thread's last description and status, then
 * splits the URL with splitUrl. It runs one GET in a local event loop bounded by a timer and a
 * size cap, and returns either the body or a failure string. lastResponseText and lastStatusCode
 * then report what that call left behind on the same thread.
 */
#include "update/HttpFetch.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace HttpFetch {
namespace {

// Kept per thread, so calls on different threads do not see each other's results.
thread_local QString lastResponse;
thread_local int lastStatus = 0;

// The system's proxy settings, except for this machine itself, which no
// proxy can reach on our behalf.
class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // The host is checked by name and, when it parses as an address, for loopback, so both
        // kinds of local target go direct.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

// The WinINet code matching a Qt failure; 0 when there is none.
int wininetCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return 12002;
    case QNetworkReply::ProtocolUnknownError:
        return 12006;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return 12007;
    case QNetworkReply::OperationCanceledError:
        return 12017;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return 12029;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return 12030;
    case QNetworkReply::ProtocolFailure:
        return 12152;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return 12156;
    case QNetworkReply::SslHandshakeFailedError:
        return 12157;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return 12163;
    default:
        return 0;
    }
}

// Errors Qt raises for an HTTP status the server did send; the answer is
// still the server's.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // The ranges rely on the order of Qt's NetworkError enum, where the content errors and the
    // server errors each sit in one contiguous block.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::ProxyAuthenticationRequiredError ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

QString failure(int code, const QString &description)
{
    lastResponse = description;
    // An unmapped error keeps its description in the message. A mapped error gives the code alone,
    // with the description still available from lastResponseText.
    if (code == 0)
        return QStringLiteral("WININET Error 12003: ") + lastResponseText();
    return QStringLiteral("WININET Error: ") + QString::number(code);
}

} // namespace

QString fetchUrlText(const QString &url, std::chrono::milliseconds timeout)
{
    lastResponse.clear();
    lastStatus = 0;
    QString host = url;
    QString path;
    splitUrl(host, path);

    const QUrl target(QStringLiteral("http://") + host + path, QUrl::StrictMode);
    // StrictMode makes a malformed URL invalid instead of repairing it. That case, and an empty
    // host, are turned away before any request is made.
    if (!target.isValid() || target.host().isEmpty())
        return failure(12005, target.errorString());

    QNetworkAccessManager manager;
    // The manager takes ownership of the factory and deletes it when the manager goes out of
    // scope.
    manager.setProxyFactory(new SystemProxies);
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Stempra"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Plain HTTP/1.1, as any small web server understands it.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    QNetworkReply *reply = manager.get(request);
    reply->setReadBufferSize(MaxBodyBytes);
    QByteArray body;
    bool capped = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);

    auto readSome = [&] {
        if (capped)
            return;
        // Reads only what still fits: with body 10 bytes short of MaxBodyBytes, at most 10 more
        // bytes are taken, and reaching the cap aborts the reply.
        body += reply->read(MaxBodyBytes - body.size());
        if (body.size() >= MaxBodyBytes) {
            capped = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readSome);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeout);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    // Only the program quitting ends the loop before the reply does.
    if (!reply->isFinished())
        reply->abort();
    else if (reply->isOpen())
        readSome();

    // A body cut at the cap is returned as the answer even though the reply was aborted. Its bytes
    // map one to one onto characters as Latin-1.
    if (capped)
        return QString::fromLatin1(body);
    if (timedOut)
        return failure(12002, QStringLiteral("No answer within %1 ms").arg(timeout.count()));
    lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // A status error that carries a real HTTP status still returns the body: a 404 page comes back
    // as text, and lastStatusCode gives 404.
    if (error == QNetworkReply::NoError ||
        (isStatusError(error) &&
         reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()))
        return QString::fromLatin1(body);
    return failure(wininetCode(error), reply->errorString());
}

void splitUrl(QString &url, QString &path)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseSensitive))
        url.remove(0, 7);
    const qsizetype slash = url.indexOf(u'/');
    if (slash < 0) {
        path.clear();
        return;
    }
    path = url.mid(slash);
    url.truncate(slash);
}

QString lastResponseText()
{
    return lastResponse;
}

int lastStatusCode()
{
    return lastStatus;
}

} // namespace HttpFetch
