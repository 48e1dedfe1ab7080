#pragma once

#include "SiteAppCore/lookup/SiteFetch.h"

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace SiteAppCore {

// The live fetcher: HTTP and HTTPS only, nothing kept (no cookies sent or
// stored, no cache), a desktop browser's User-Agent, an idle time-out per
// request, redirects followed (never from https to http).
//
// Its network session lives on the thread that makes it; fetch may be called
// from any thread. Destroy it on the thread that made it.
class URLSessionFetch : public SiteFetch
{
public:
    explicit URLSessionFetch(std::chrono::milliseconds timeout);
    ~URLSessionFetch() override;

    [[nodiscard]] QFuture<Result> fetch(const QUrl &url) override;

    [[nodiscard]] QByteArray userAgent() const { return m_userAgent; }

    [[nodiscard]] static QByteArray userAgent(int systemMajorVersion);
    // The running system's major version: its release, else its kernel's.
    [[nodiscard]] static int systemMajorVersion();

private:
    void start(const QUrl &url, const std::shared_ptr<QPromise<Result>> &promise);

    std::unique_ptr<QNetworkAccessManager> m_session;
    std::chrono::milliseconds m_timeout;
    QByteArray m_userAgent;
};

} // namespace SiteAppCore
