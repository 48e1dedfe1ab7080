#pragma once

#include "SiteAppCore/lookup/SiteFetch.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
template<typename T>
class QPromise;

namespace SiteAppCore {

// The fetcher of pack downloads: https only, never following a redirect (the
// redirect response itself is the answer), no cookies, no cache and no
// credentials, a 30-second idle time-out, and at most 16 MiB of body (a
// larger one is stopped and answered with an error). It may be called from
// any thread; its requests run on the thread that made it, which needs an
// event loop.
class FeedFetch : public SiteFetch
{
public:
    // `extraAuthorities` are trusted besides the system's certificate
    // authorities (tests use a loopback server's own).
    explicit FeedFetch(QList<QSslCertificate> extraAuthorities = {});
    ~FeedFetch() override;

    [[nodiscard]] QFuture<Result> fetch(const QUrl &url) override;

private:
    static void start(QNetworkAccessManager *manager, const QNetworkRequest &request,
                      std::shared_ptr<QPromise<Result>> promise);

    QNetworkAccessManager *m_manager;
    QList<QSslCertificate> m_extraAuthorities;
};

} // namespace SiteAppCore
