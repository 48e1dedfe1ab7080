/*
 * Serves canned HTTP replies to tests over loopback. Each socket gathers bytes until its header
 * ends, then the request is parsed and recorded. The reply set for that exact target, or a 404, is
 * written with a Content-Length, and the connection is closed.
 */
#include "LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace SiteAppCore {

// Field names compare without regard to case, and the first matching header wins.
std::optional<QByteArray> LoopbackServer::Request::header(QByteArrayView name) const
{
    for (const auto &[field, value] : headers) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

LoopbackServer::LoopbackServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // No port is given, so the system picks a free one, which url and localhostUrl read back from
    // serverPort.
    m_server.listen(QHostAddress::LocalHost);
}

QUrl LoopbackServer::url(const QString &target) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(target));
}

QUrl LoopbackServer::localhostUrl(const QString &target) const
{
    return QUrl(QStringLiteral("http://localhost:%1%2").arg(m_server.serverPort()).arg(target));
}

void LoopbackServer::serve(const QByteArray &target, Reply reply)
{
    // A second reply for the same target replaces the first.
    m_replies.insert(target, std::move(reply));
}

void LoopbackServer::page(const QByteArray &target, const QByteArray &html)
{
    serve(target, {200, {{"Content-Type", "text/html; charset=utf-8"}}, html});
}

void LoopbackServer::file(const QByteArray &target, const QByteArray &data, const QByteArray &contentType)
{
    serve(target, {200, {{"Content-Type", contentType}}, data});
}

void LoopbackServer::redirect(const QByteArray &target, const QUrl &to, int status)
{
    serve(target, {status, {{"Location", to.toEncoded()}}, {}});
}

QByteArrayList LoopbackServer::targets() const
{
    QByteArrayList targets;
    for (const Request &request : m_requests)
        targets.append(request.target);
    return targets;
}

void LoopbackServer::accept()
{
    // One newConnection signal can stand for several sockets, so the whole queue is drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_open;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --m_open;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Bytes arrive in pieces, so they are kept on the socket until a blank line ends the
            // header. The answered flag stops later bytes, such as a body, from producing a second
            // reply.
            QByteArray received = socket->property("received").toByteArray() + socket->readAll();
            socket->setProperty("received", received);
            const qsizetype end = received.indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);

            QList<QByteArray> lines = received.left(end).split('\n');
            // For "GET /a?b=1 HTTP/1.1" the second word, /a?b=1, is the target; a line without one
            // gives an empty target.
            Request request{lines.takeFirst().trimmed().split(' ').value(1), {}};
            for (const QByteArray &line : lines) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            m_requests.append(request);

            const Reply reply = m_replies.value(request.target, Reply{404, {{"Content-Type", "text/plain"}}, "not found"});
            // A hanging request is still recorded, and its connection stays open and counted by
            // openConnections.
            if (reply.hang)
                return;
            if (reply.delay.count() > 0)
                QTimer::singleShot(reply.delay, socket, [this, socket, reply] { answer(socket, reply); });
            else
                answer(socket, reply);
        });
    }
}

void LoopbackServer::answer(QTcpSocket *socket, const Reply &reply)
{
    // The reason phrase is always Status, and Connection: close tells the client no further
    // request follows.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    for (const auto &[field, value] : reply.headers)
        head += field + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

} // namespace SiteAppCore
