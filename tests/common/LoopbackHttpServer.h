#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A one-answer-fits-all HTTP server on 127.0.0.1 for the fetch tests. It runs
// on the test's own event loop, which the fetch keeps turning while it waits.
class LoopbackHttpServer : public QTcpServer
{
public:
    LoopbackHttpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket,
                        [this, socket] { readRequest(socket); });
            }
        });
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

    // The answer; the body goes out in pieces of `piece` bytes.
    QByteArray status = "200 OK";
    QByteArray body;
    int piece = 1000;
    // Accepts the connection and never answers.
    bool silent = false;

    int connections = 0;
    QByteArray request;

    QByteArray requestLine() const { return request.left(request.indexOf("\r\n")); }
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : request.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    void readRequest(QTcpSocket *socket)
    {
        request += socket->readAll();
        if (!request.contains("\r\n\r\n") || silent)
            return;
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        for (qsizetype at = 0; at < body.size(); at += piece) {
            socket->write(body.mid(at, piece));
            socket->flush();
        }
        socket->disconnectFromHost();
    }
};
