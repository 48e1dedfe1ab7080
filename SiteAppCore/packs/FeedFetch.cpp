/*
 * Fetches pack downloads over https with Qt networking and returns the outcome as a QFuture. fetch
 * rejects other addresses at once, builds a locked-down request and runs start on the thread that
 * owns the network manager. start collects the body through readyRead and aborts once it passes
 * the download limit. On finished, it turns the reply into an answer or an error with resultOf and
 * finishes the promise. The promise, body and size flag are shared pointers, so the queued call
 * and both reply handlers keep them alive.
 */
#include "SiteAppCore/packs/FeedFetch.h"

#include "SiteAppCore/packs/PackFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSslConfiguration>
#include <QThread>

namespace SiteAppCore {

namespace {

constexpr int idleTimeout = 30'000;

// Manual redirect policy makes a redirect response the answer itself. Cache, cookies and
// credential reuse are all switched off, and the transfer is aborted after idleTimeout
// milliseconds without data.
QNetworkRequest feedRequest(const QUrl &url, const QList<QSslCertificate> &extraAuthorities)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Tarvock");
    request.setRawHeader("Accept-Language", "*");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(idleTimeout);
    // Extra authorities are added to a copy of the default configuration, so the system's
    // authorities stay trusted as well.
    if (!extraAuthorities.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(extraAuthorities);
        request.setSslConfiguration(ssl);
    }
    return request;
}

SiteFetch::Result failure(SiteFetch::Error::Kind kind, const QString &message)
{
    return SiteFetch::Error{kind, message};
}

// An HTTP answer, whatever its status; a transfer that broke, timed out or
// never reached a server is an error.
SiteFetch::Result resultOf(QNetworkReply *reply, const QByteArray &body, bool tooLarge)
{
    // Checked first because aborting an oversized body also ends the reply as cancelled, which
    // would otherwise be reported as a time-out.
    if (tooLarge)
        return failure(SiteFetch::Error::Kind::network, QStringLiteral("the answer is larger than 16 MiB"));
    const QNetworkReply::NetworkError error = reply->error();
    // Cancelled and timed-out transfers are both reported as timedOut.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return failure(SiteFetch::Error::Kind::timedOut, reply->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // QNetworkReply error codes below ContentAccessDenied are connection, TLS and proxy failures.
    // Codes from it upward come with an HTTP status, so a 404 or 500 still returns as an answer
    // carrying its status code.
    const bool transportFailed = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (transportFailed)
        return failure(SiteFetch::Error::Kind::network, reply->errorString());
    if (!status.isValid())
        return failure(SiteFetch::Error::Kind::badServerResponse, QStringLiteral("not an HTTP answer"));

    SiteFetch::Answer answer;
    answer.body = body;
    answer.response.url = reply->url();
    answer.response.statusCode = status.toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        answer.response.headerFields.append({name, value});
    return answer;
}

} // namespace

FeedFetch::FeedFetch(QList<QSslCertificate> extraAuthorities)
    : m_manager(new QNetworkAccessManager)
    , m_extraAuthorities(std::move(extraAuthorities))
{
}

// The manager is left for its own thread's event loop to delete, because this destructor may run
// on another thread or while a reply is still in flight.
FeedFetch::~FeedFetch()
{
    m_manager->deleteLater();
}

QFuture<SiteFetch::Result> FeedFetch::fetch(const QUrl &url)
{
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    // A non-https address, or one with no host, gets an already finished future holding an error,
    // and no request is made.
    if (url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        promise->addResult(failure(Error::Kind::badServerResponse, QStringLiteral("only https addresses are fetched")));
        promise->finish();
        return future;
    }
    QNetworkAccessManager *manager = m_manager;
    const QNetworkRequest request = feedRequest(url, m_extraAuthorities);
    // The manager must be used on its own thread, so a call from any other thread queues start
    // there.
    if (QThread::currentThread() == manager->thread())
        start(manager, request, promise);
    else
        QMetaObject::invokeMethod(manager, [manager, request, promise] { start(manager, request, promise); },
                                  Qt::QueuedConnection);
    return future;
}

void FeedFetch::start(QNetworkAccessManager *manager, const QNetworkRequest &request,
                      std::shared_ptr<QPromise<Result>> promise)
{
    QNetworkReply *reply = manager->get(request);
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    // Both handlers use the reply as their context, so they are disconnected when the reply is
    // deleted. body and tooLarge are shared between them.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge] {
        body->append(reply->readAll());
        if (body->size() > packDownloadLimit && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, tooLarge, promise] {
        // After the size abort the body is already over the limit, so the rest is not read.
        if (!*tooLarge)
            body->append(reply->readAll());
        promise->addResult(resultOf(reply, *body, *tooLarge));
        promise->finish();
        reply->deleteLater();
    });
}

} // namespace SiteAppCore
