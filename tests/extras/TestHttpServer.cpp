/*
 * Runs a loopback HTTP server for tests on a port the system picks. Each connection's bytes are
 * gathered until the header ends; the request line and any User-Agent are then recorded. Unless
 * the server is silent, it replies with a stored file for a /news/ path or with a 404, then closes
 * the connection.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    // Port 0 lets the system pick a free port, which baseUrl reads back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            // Parented to the server, so the socket is deleted along with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    });
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/news/").arg(serverPort());
}

QString TestHttpServer::refusingUrl()
{
    // Binds a free port and closes it at once, so the address returned names a port with nothing
    // listening.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/news/").arg(port);
}

void TestHttpServer::answer(QTcpSocket *socket)
{
    // A request may arrive over several reads; its bytes gather in the socket's "head" property
    // until the blank line that ends the header.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = head.split('\n');
    const QString requestLine = QString::fromLatin1(lines.first().trimmed());
    requests << requestLine;
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("user-agent:"))
            userAgents << QString::fromLatin1(line.mid(11).trimmed());
    // The request is recorded, but the socket stays open and gets no reply.
    if (m_silent)
        return;
    const QString path = requestLine.section(QLatin1Char(' '), 1, 1);
    // Takes everything after the second slash: "/news/x.bin" gives "x.bin".
    const QString name = path.section(QLatin1Char('/'), 2);
    QByteArray response;
    if (path.startsWith(QLatin1String("/news/")) && m_files.contains(name)) {
        const QByteArray &body = m_files[name];
        response = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    } else {
        response = "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found";
    }
    socket->write(response);
    // The close marks the end of the HTTP/1.0 reply.
    socket->disconnectFromHost();
}
