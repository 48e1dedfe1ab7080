#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

namespace SiteAppCore {

// A small HTTP/1.1 server on 127.0.0.1 for tests: it answers GET requests with
// the replies set per request target (path and query), 404 for the rest, and
// records every request. It runs on the thread's event loop.
class LoopbackServer
{
public:
    using Fields = QList<std::pair<QByteArray, QByteArray>>;

    struct Reply
    {
        int status = 200;
        Fields headers;
        QByteArray body;
        std::chrono::milliseconds delay{0}; // wait before answering
        bool hang = false;                  // never answer
    };

    struct Request
    {
        QByteArray target;
        Fields headers;

        [[nodiscard]] std::optional<QByteArray> header(QByteArrayView name) const;
    };

    LoopbackServer();

    [[nodiscard]] QUrl url(const QString &target = QStringLiteral("/")) const;
    // The same address under the name "localhost": another host for the client.
    [[nodiscard]] QUrl localhostUrl(const QString &target = QStringLiteral("/")) const;

    void serve(const QByteArray &target, Reply reply);
    void page(const QByteArray &target, const QByteArray &html);
    void file(const QByteArray &target, const QByteArray &data, const QByteArray &contentType);
    void redirect(const QByteArray &target, const QUrl &to, int status = 302);

    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }
    [[nodiscard]] QByteArrayList targets() const;
    [[nodiscard]] int openConnections() const { return m_open; }

private:
    void accept();
    void answer(class QTcpSocket *socket, const Reply &reply);

    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
    int m_open = 0;
    QTcpServer m_server; // last: its sockets go first, while the counters above still stand
};

} // namespace SiteAppCore
