#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QUrl>

// An HTTPS server on 127.0.0.1 for tests, with a certificate authority made
// at run time. It answers GET requests from a table of paths (404 for the
// rest) and records every request.
class TlsTestServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    struct Request
    {
        QByteArray path;
        QByteArray head; // request line and header lines
    };

    TlsTestServer();

    [[nodiscard]] QUrl url(const QString &path) const;
    [[nodiscard]] QList<QSslCertificate> authorities() const { return {m_authority}; }

    // `path` as plain text; it is matched in its percent-encoded form.
    void serve(const QString &path, Reply reply);
    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }

private:
    void read(QSslSocket *socket);

    QSslCertificate m_authority;
    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QSslServer m_server; // last, so its sockets go before what they use
};
