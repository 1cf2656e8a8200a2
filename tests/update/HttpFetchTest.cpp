/*
 * Checks HttpFetch against a LoopbackHttpServer on 127.0.0.1. It covers splitUrl's in-place split
 * of a URL into host and path, the exact request fetchUrlText sends, how body bytes come back as
 * text, and the 64 KiB cap. It also covers how each kind of failure comes back as a "WININET
 * Error: n" string. Each fetch returns its text directly and takes an explicit timeout, and
 * lastResponseText is read right after a fetch to see whether it recorded anything.
 */
#include "update/HttpFetch.h"
#include "LoopbackHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(HttpFetchSplitUrl, SplitsHostAndPathAtTheFirstSlash)
{
    QString url = QStringLiteral("http://www.stempra.example/dir/signvers.txt");
    QString path;
    // splitUrl rewrites url in place to the host and puts everything from the first slash after
    // the scheme into path; a host with a port keeps its ":8080".
    HttpFetch::splitUrl(url, path);
    EXPECT_EQ(url, "www.stempra.example");
    EXPECT_EQ(path, "/dir/signvers.txt");

    url = QStringLiteral("host:8080/");
    HttpFetch::splitUrl(url, path);
    EXPECT_EQ(url, "host:8080");
    EXPECT_EQ(path, "/");
}

TEST(HttpFetchSplitUrl, OnlyALowerCaseSchemeIsDropped)
{
    QString url = QStringLiteral("HTTP://host/a");
    QString path;
    HttpFetch::splitUrl(url, path);
    EXPECT_EQ(url, "HTTP:");
    EXPECT_EQ(path, "//host/a");
}

TEST(HttpFetchSplitUrl, WithoutASlashTheHostStaysAndThePathIsEmpty)
{
    QString url = QStringLiteral("http://www.stempra.example");
    // path starts stale to show that splitUrl clears it when the URL has no slash, rather than
    // leaving the old value.
    QString path = QStringLiteral("/stale");
    HttpFetch::splitUrl(url, path);
    EXPECT_EQ(url, "www.stempra.example");
    EXPECT_TRUE(path.isEmpty());
}

TEST(HttpFetch, SendsAPlainGetWithOurAgentToTheNamedPort)
{
    LoopbackHttpServer server;
    server.body = "302\r\n";
    // server.host() includes the listening port, so the Host header must repeat it exactly; one
    // connection means no retry and no second request.
    const QString text = HttpFetch::fetchUrlText("http://" + server.host() + "/signvers.txt", 5s);
    EXPECT_EQ(text, "302\r\n");
    EXPECT_EQ(server.requestLine(), "GET /signvers.txt HTTP/1.1");
    EXPECT_EQ(server.header("User-Agent"), "Stempra");
    EXPECT_EQ(server.header("Host"), server.host().toLatin1());
    EXPECT_EQ(server.header("Cache-Control"), "no-cache");
    EXPECT_EQ(server.connections, 1);
    // A successful fetch leaves lastResponseText empty; the failure case below leaves it set.
    EXPECT_TRUE(HttpFetch::lastResponseText().isEmpty());
}

TEST(HttpFetch, WithoutAPortTheRequestGoesToPort80)
{
    LoopbackHttpServer server;
    // The fixture's own port is dropped so the same server can try port 80, which often needs
    // privileges; the test skips rather than fails when it cannot bind.
    server.close();
    if (!server.listen(QHostAddress::LocalHost, 80))
        GTEST_SKIP() << "port 80 is not ours to listen on here";
    server.body = "305";
    EXPECT_EQ(HttpFetch::fetchUrlText("http://127.0.0.1/signvers.txt", 5s), "305");
    EXPECT_EQ(server.header("Host"), "127.0.0.1");
}

TEST(HttpFetch, ALongBodyArrivesWholeAndInOrder)
{
    LoopbackHttpServer server;
    // Numbered tokens are appended until the body passes 10000 bytes, so any reordered or dropped
    // piece shows in the byte-for-byte comparison.
    for (int i = 0; server.body.size() < 10000; ++i)
        server.body += QByteArray::number(i) + ' ';
    server.piece = 777;
    const QString text = HttpFetch::fetchUrlText("http://" + server.host() + "/signvers.txt", 5s);
    EXPECT_EQ(text.toLatin1(), server.body);
}

TEST(HttpFetch, BytesComeBackOneCharacterEach)
{
    LoopbackHttpServer server;
    // The length 13 is given because of the embedded NUL: "305 " is indices 0-3, 0xE8 is 4, "
    // nuova" is 5-10, NUL is 11 and 'x' is 12. Each byte must map to the QChar of the same value,
    // with no UTF-8 decoding and no stop at the NUL.
    server.body = QByteArray("305 \xe8 nuova\0x", 13);
    const QString text = HttpFetch::fetchUrlText("http://" + server.host() + "/v", 5s);
    ASSERT_EQ(text.size(), 13);
    EXPECT_EQ(text.at(4), QChar(0xe8));
    EXPECT_EQ(text.at(11), QChar(0));
    EXPECT_EQ(text.at(12), u'x');
}

TEST(HttpFetch, TheBodyIsCutAt64KiB)
{
    LoopbackHttpServer server;
    constexpr qsizetype cut = 64 * 1024;
    // Three times the cap with a marker first byte shows the cut keeps the first 65536 bytes and
    // drops the rest.
    server.body = QByteArray(cut * 3, 'a');
    server.body[0] = '9';
    server.piece = 16384;
    const QString text = HttpFetch::fetchUrlText("http://" + server.host() + "/v", 5s);
    EXPECT_EQ(text.size(), cut);
    EXPECT_TRUE(text.startsWith(u"9aaa"));
}

TEST(HttpFetch, AnErrorStatusStillGivesItsBody)
{
    LoopbackHttpServer server;
    // A status other than 200 still returns the body text; the same server is reused with a new
    // status and body for the second fetch.
    server.status = "404 Not Found";
    server.body = "<html>404 non trovato</html>";
    EXPECT_EQ(HttpFetch::fetchUrlText("http://" + server.host() + "/signvers.txt", 5s),
              server.body);

    server.status = "500 Internal Server Error";
    server.body = "301";
    EXPECT_EQ(HttpFetch::fetchUrlText("http://" + server.host() + "/signvers.txt", 5s), "301");
}

TEST(HttpFetch, FailuresComeBackAsWininetCodes)
{
    QTcpServer probe;
    // Listening on port 0 gets a free port from the system; closing it at once leaves that port
    // with nothing behind it, which must come back as 12029.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = probe.serverPort();
    probe.close();
    EXPECT_EQ(HttpFetch::fetchUrlText(
                  QStringLiteral("http://127.0.0.1:%1/signvers.txt").arg(freePort), 5s),
              "WININET Error: 12029");
    EXPECT_FALSE(HttpFetch::lastResponseText().isEmpty());

    // An empty host and a host containing a space both come back as 12005.
    EXPECT_EQ(HttpFetch::fetchUrlText(QStringLiteral("http:///signvers.txt"), 5s),
              "WININET Error: 12005");
    EXPECT_EQ(HttpFetch::fetchUrlText(QStringLiteral("http://bad host/x"), 5s),
              "WININET Error: 12005");
}

TEST(HttpFetch, AServerThatNeverAnswersTimesOut)
{
    LoopbackHttpServer server;
    server.silent = true;
    const auto started = std::chrono::steady_clock::now();
    // With the silent server the 300 ms timeout must give 12002, well inside the 3 s bound, after
    // a single connection.
    EXPECT_EQ(HttpFetch::fetchUrlText("http://" + server.host() + "/signvers.txt", 300ms),
              "WININET Error: 12002");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(server.connections, 1);
}

TEST(HttpFetch, AConnectionCutBeforeTheWholeBodyIsAFailure)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // Content-Length promises 100 bytes but only two arrive before the disconnect, so a
            // short body must read as a failure, not as the text "30".
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n30");
            socket->disconnectFromHost();
        });
    });
    const QString text = HttpFetch::fetchUrlText(
        QStringLiteral("http://127.0.0.1:%1/signvers.txt").arg(server.serverPort()), 5s);
    EXPECT_TRUE(text.startsWith(u"WININET Error")) << text.toStdString();
}
