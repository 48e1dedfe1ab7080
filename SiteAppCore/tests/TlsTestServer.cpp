#include "TlsTestServer.h"

#include <QSslConfiguration>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

struct Made
{
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;
};

void addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    // The context names the issuer and the subject so that extensions referring to them can
    // resolve; nodb means no configuration database backs the values.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // X509_add_ext stores its own copy of the extension, so ours is freed after it is added.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A P-256 key and a certificate for it, signed by `issuer` (itself when absent).
Made makeCertificate(const char *commonName, const Made *issuer, bool authority)
{
    Made made;
    made.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    made.certificate = X509_new();
    // Version value 2 means X.509 v3, which extensions need; serials 1 and 2 keep the authority's
    // and the server's certificates apart.
    X509_set_version(made.certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made.certificate), authority ? 1 : 2);
    // Valid from an hour ago to a day ahead, so small clock differences do not make a fresh
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(made.certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(made.certificate), 24 * 3600);
    X509_set_pubkey(made.certificate, made.key);
    X509_NAME *name = X509_get_subject_name(made.certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // Without an issuer the certificate names and signs itself, which makes it a root.
    X509 *issuerCertificate = issuer ? issuer->certificate : made.certificate;
    X509_set_issuer_name(made.certificate, X509_get_subject_name(issuerCertificate));
    if (authority) {
        addExtension(made.certificate, issuerCertificate, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(made.certificate, issuerCertificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(made.certificate, issuerCertificate, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(made.certificate, issuerCertificate, NID_ext_key_usage, "serverAuth");
        addExtension(made.certificate, issuerCertificate, NID_subject_alt_name, "IP:127.0.0.1");
    }
    if (!X509_sign(made.certificate, issuer ? issuer->key : made.key, EVP_sha256()))
        throw std::runtime_error("cannot sign the test certificate");
    return made;
}

// Both pem overloads go through a memory BIO; the bytes are copied into the QByteArray before the
// BIO is freed, since BIO_get_mem_data only points into the BIO.
QByteArray pem(X509 *certificate)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, size);
    BIO_free(bio);
    return out;
}

QByteArray pem(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // Written without encryption, so QSslKey can read it without a passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, size);
    BIO_free(bio);
    return out;
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

TlsTestServer::TlsTestServer()
{
    const Made authority = makeCertificate("Tarvock Test Authority", nullptr, true);
    const Made server = makeCertificate("127.0.0.1", &authority, false);
    // Only the authority's certificate is kept; the server's certificate and key live on as PEM
    // copies in the SSL configuration, which is why the OpenSSL objects can be freed below.
    m_authority = QSslCertificate(pem(authority.certificate));

    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(QSslCertificate(pem(server.certificate)));
    ssl.setPrivateKey(QSslKey(pem(server.key), QSsl::Ec));
    ssl.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    // No certificate is asked of clients.
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(ssl);
    for (const Made &made : {authority, server}) {
        X509_free(made.certificate);
        EVP_PKEY_free(made.key);
    }

    // QSslServer reports pending connections once they are TLS sockets, so the cast to QSslSocket
    // matches what it hands out.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *next = m_server.nextPendingConnection()) {
            auto *socket = static_cast<QSslSocket *>(next);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Reads at once in case data arrived before the readyRead connection was made.
            read(socket);
        }
    });
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on loopback");
}

QUrl TlsTestServer::url(const QString &path) const
{
    // serverPort is the port the system chose, since listen was given none.
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void TlsTestServer::serve(const QString &path, Reply reply)
{
    QUrl url;
    // Setting the path in decoded mode and reading it back fully encoded gives the
    // percent-encoding a client sends. Example: "/a b" is stored as "/a%20b".
    url.setPath(path, QUrl::DecodedMode);
    m_replies.insert(url.path(QUrl::FullyEncoded).toUtf8(), std::move(reply));
}

void TlsTestServer::read(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Each pass handles one complete head ending in a blank line and removes it together with its
    // four terminator bytes; a partial head stays buffered until more data comes, and several
    // requests in one read are answered in order.
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        // The path is the second word of the request line as sent, so any query is part of it; a
        // line with fewer words gives an empty path.
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray path = words.value(1);
        m_requests.append({path, head});

        // Unknown paths get 404 with a short body and no extra headers.
        const Reply reply = m_replies.value(path, Reply{404, "not here", {}});
        QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
        // Content-Length is always sent and worked out from the body, so a test's headers need not
        // carry it.
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            response += name + ": " + value + "\r\n";
        response += "\r\n" + reply.body;
        socket->write(response);
    }
}
