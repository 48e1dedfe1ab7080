/*
 * Fetches one address with Qt's network access manager and turns the reply into a SiteFetch
 * result. fetch makes a started promise and hands start to the session's thread, where the request
 * is built and sent. start finishes the promise at once for a non-web scheme. Otherwise it
 * attaches a watcher that aborts the reply when the caller cancels the future, and on the reply's
 * finished signal outcome maps Qt's error to an Answer or an Error kind. A flag shared by those
 * two handlers lets outcome tell a cancel from a stalled transfer.
 */
#include "SiteAppCore/lookup/URLSessionFetch.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSysInfo>
#include <QVersionNumber>

namespace SiteAppCore {

namespace {

// Errors Qt reports for an HTTP answer whose status is 400 or above: the
// answer itself arrived whole.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Relies on Qt's enum order placing every content and server error between the bounds named
    // here; a reply with such an error still carries its status and body.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// Any reply whose body arrived, with no error or with an HTTP error status, becomes an Answer;
// transfer failures become Error kinds. For example, a 404 page gives an Answer with status 404
// and the page's bytes.
SiteFetch::Result outcome(QNetworkReply *reply, bool cancelled)
{
    using Kind = SiteFetch::Error::Kind;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError || isStatusError(error)) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A reply without an HTTP status code attribute cannot be reported as an Answer, so it
        // counts as a bad server response.
        if (!status.isValid())
            return SiteFetch::Error{Kind::badServerResponse, QStringLiteral("the answer is not HTTP")};
        // reply->url() is the address reached after any redirects, so it can differ from the
        // requested one.
        return SiteFetch::Answer{reply->readAll(), {reply->url(), status.toInt(), reply->rawHeaderPairs()}};
    }
    // Qt ends a transfer that stalls past its time-out as if it were cancelled.
    if (error == QNetworkReply::OperationCanceledError)
        return SiteFetch::Error{cancelled ? Kind::cancelled : Kind::timedOut, reply->errorString()};
    // Checked only after the cancel case, so a stalled transfer reported either way ends as
    // timedOut.
    if (error == QNetworkReply::TimeoutError)
        return SiteFetch::Error{Kind::timedOut, reply->errorString()};
    return SiteFetch::Error{Kind::network, reply->errorString()};
}

} // namespace

URLSessionFetch::URLSessionFetch(std::chrono::milliseconds timeout)
    : m_session(std::make_unique<QNetworkAccessManager>())
    , m_timeout(timeout)
    , m_userAgent(userAgent(systemMajorVersion()))
{
}

URLSessionFetch::~URLSessionFetch() = default;

// Only the version part varies: 14 gives "...Version/14.0 Safari/...", and 0 gives "Version/0.0".
QByteArray URLSessionFetch::userAgent(int systemMajorVersion)
{
    return "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/"
        + QByteArray::number(systemMajorVersion) + ".0 Safari/605.1.15";
}

int URLSessionFetch::systemMajorVersion()
{
    // The product version is tried first, the kernel version only when it does not parse; "14.2.1"
    // gives 14, and 0 comes back when neither parses.
    for (const QString &version : {QSysInfo::productVersion(), QSysInfo::kernelVersion()}) {
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (!number.isNull())
            return number.majorVersion();
    }
    return 0;
}

QFuture<SiteFetch::Result> URLSessionFetch::fetch(const QUrl &url)
{
    // Shared so that the queued start call, the finish callback and the watcher keep the promise
    // alive after fetch returns; started here so the returned future reports running at once.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    // With the default connection type this runs start directly when called on the session's
    // thread, and otherwise queues it to that thread's event loop, where the manager must be used.
    QMetaObject::invokeMethod(m_session.get(), [this, url, promise] { start(url, promise); });
    return future;
}

void URLSessionFetch::start(const QUrl &url, const std::shared_ptr<QPromise<Result>> &promise)
{
    // Each path through start ends the promise through finish: either the scheme check below or
    // the reply's finished handler.
    const auto finish = [promise](Result result) {
        promise->addResult(std::move(result));
        promise->finish();
    };
    // No request is made for other schemes; "ftp" gives badServerResponse with "not a web address:
    // ftp".
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        finish(Error{Error::Kind::badServerResponse, QStringLiteral("not a web address: ") + url.scheme()});
        return;
    }

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", m_userAgent);
    // Qt's transfer timeout counts time without data, so a slow but steady download is not cut
    // off; the milliseconds are narrowed to int.
    request.setTransferTimeout(int(m_timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Manual cookie control and the two cache settings below keep each fetch off the manager's
    // cookie jar and cache, so every request reaches the server and leaves nothing behind.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply *reply = m_session->get(request);
    // Shared by the cancel handler and the finished handler, both of which outlive start.
    auto cancelled = std::make_shared<bool>(false);
    // Parented to the reply, so it is deleted along with it.
    auto *watcher = new QFutureWatcher<Result>(reply);
    // The flag is set before aborting, so the abort's OperationCanceledError is reported as
    // cancelled rather than timedOut.
    QObject::connect(watcher, &QFutureWatcherBase::canceled, reply, [reply, cancelled] {
        *cancelled = true;
        reply->abort();
    });
    watcher->setFuture(promise->future());
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, cancelled, finish] {
        // deleteLater, because the reply is still emitting finished; outcome reads it below,
        // before the deferred deletion runs.
        reply->deleteLater();
        finish(outcome(reply, *cancelled));
    });
}

} // namespace SiteAppCore
