#pragma once

#include "SiteAppCore/lookup/SiteFacts.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QByteArray;
class QUrl;

namespace SiteAppCore {

class SiteFetch;
struct PageHead;

// Looks a site up for what it calls itself and the widest icon it offers:
// reads the page within one time limit, then searches the declared icons, the
// manifest's icons and "/favicon.ico" within another.
class SiteLookup
{
public:
    // The part of a web app manifest that look-up reads.
    struct Manifest
    {
        struct Icon
        {
            QString src;
            std::optional<QString> purpose;

            friend bool operator==(const Icon &, const Icon &) = default;
        };

        std::optional<QList<Icon>> icons;

        // Absent when the text is not such a manifest: not a JSON object,
        // `icons` not an array, an icon without a text `src`, ...
        [[nodiscard]] static std::optional<Manifest> decode(const QByteArray &json);

        friend bool operator==(const Manifest &, const Manifest &) = default;
    };

    // `timeout` limits each of the two phases.
    SiteLookup(std::shared_ptr<SiteFetch> fetch, std::chrono::milliseconds timeout);

    [[nodiscard]] const std::shared_ptr<SiteFetch> &fetch() const { return m_fetch; }
    [[nodiscard]] std::chrono::milliseconds timeout() const { return m_timeout; }

    // Never fails: the facts always carry a name and at least a letter icon,
    // and say why no page was read. The look-up runs on the calling thread's
    // event loop without blocking it (parsing and decoding run on the thread
    // pool); its future finishes on that thread. Cancelling the future ends the
    // look-up at once, without a result.
    [[nodiscard]] QFuture<SiteFacts> lookUp(const QUrl &address) const;

    // A name from the address's host: "www." dropped, the registered name's
    // label, first letter upper-cased; "Site" when there is no host.
    [[nodiscard]] static QString nameFromHost(const QUrl &address);
    // The page's own name: application-name, og:site_name, then the title.
    [[nodiscard]] static std::optional<QString> siteName(const PageHead &head);
    // Where the page's references point from: its first base tag, else itself.
    [[nodiscard]] static QUrl baseAddress(const QUrl &page, const PageHead &head);

private:
    std::shared_ptr<SiteFetch> m_fetch;
    std::chrono::milliseconds m_timeout;
};

} // namespace SiteAppCore
