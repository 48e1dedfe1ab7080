/*
 * Learns a site's name and icon through a LookupRun that lives on the calling thread and deletes
 * itself. The run fetches the page, parses the head on a worker thread and names the site. It then
 * queues touch icons, the first manifest's icons and icon links, fetches them one at a time, keeps
 * the widest decodable picture, and falls back to /favicon.ico. Each of the two phases has its own
 * timeout, which delivers the facts known so far. The static helpers derive names, the base
 * address and manifest icon lists.
 */
#include "SiteAppCore/lookup/SiteLookup.h"

#include "SiteAppCore/Characters.h"
#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/lookup/PageHead.h"
#include "SiteAppCore/lookup/SiteFetch.h"

#include "Platform/BootClockTimer.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace SiteAppCore {

namespace {

// The page body is read only up to 512 KiB, and names are cut to 60 characters. At most 10
// distinct icon addresses are fetched per round.
constexpr qsizetype pageBytesRead = 524288;
constexpr qsizetype nameLength = 60;
constexpr qsizetype iconAddressesTried = 10;

// Labels that commonly stand between a country code and the registered name.
const QSet<QString> &secondLevelLabels()
{
    // These are used only when the last label has two letters. In "shop.co.uk", "co" stands before
    // "uk", so "shop" names the site.
    static const QSet<QString> labels{
        QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("net"),
        QStringLiteral("ac"), QStringLiteral("gov"), QStringLiteral("edu"), QStringLiteral("or"),
        QStringLiteral("ne"), QStringLiteral("go"), QStringLiteral("gv"), QStringLiteral("nic"),
        QStringLiteral("ltd"), QStringLiteral("plc"), QStringLiteral("sch"),
    };
    return labels;
}

// What a look-up gives when it reads no page.
SiteFacts fallback(const QUrl &address)
{
    const QString name = SiteLookup::nameFromHost(address);
    return {address, name, IconChoice::letterIcon(address, name), LookupProblem::noAnswer};
}

bool isSuccess(const SiteFetch::Answer &answer)
{
    return answer.response.statusCode >= 200 && answer.response.statusCode <= 299;
}

// One look-up: a small state machine on the caller's thread. Each phase races
// its fetches against the phase timer; whatever finishes the run cancels the
// fetch under way, and the run deletes itself.
class LookupRun : public QObject
{
public:
    LookupRun(std::shared_ptr<SiteFetch> fetch, std::chrono::milliseconds timeout, const QUrl &address)
        : m_fetch(std::move(fetch))
        , m_timeout(timeout)
        , m_address(address)
        , m_facts(fallback(address))
    {
        connect(&m_phaseTimer, &Platform::BootClockTimer::timeout, this, [this] { finish(m_facts); });
    }

    // The promise is started and watched before any fetch. Cancelling the returned future then
    // ends the run, which stops the timer and the transfer.
    QFuture<SiteFacts> start()
    {
        QFuture<SiteFacts> future = m_promise.future();
        m_promise.start();
        auto *cancelWatcher = new QFutureWatcher<SiteFacts>(this);
        connect(cancelWatcher, &QFutureWatcherBase::canceled, this, [this] { end(); });
        cancelWatcher->setFuture(future);

        m_phaseTimer.start(m_timeout);
        fetch(m_address, [this](const SiteFetch::Result &result) { pageFetched(result); });
        return future;
    }

private:
    // Page phase

    void pageFetched(const SiteFetch::Result &result)
    {
        const auto *answer = std::get_if<SiteFetch::Answer>(&result);
        // Any fetch error, timeout and cancellation included, keeps the fallback's noAnswer.
        if (!answer) {
            finish(m_facts);
            return;
        }
        // A missing Content-Type counts as HTML, and any type containing "html", such as
        // application/xhtml+xml, passes. A non-2xx status gives notFound with the host-based name.
        const QByteArray type = answer->response.headerField("Content-Type").value_or("text/html").toLower();
        if (!isSuccess(*answer) || !type.contains("html")) {
            SiteFacts facts = m_facts;
            facts.problem = LookupProblem::notFound;
            finish(facts);
            return;
        }
        m_page = answer->response.url.isEmpty() ? m_address : answer->response.url;
        // Only the first pageBytesRead bytes are parsed, on a worker thread. The result comes back
        // through a watcher on this object's thread.
        const QByteArray body = answer->body.left(pageBytesRead);
        then(QtConcurrent::run([body] { return PageHead::parse(QString::fromUtf8(body)); }),
             [this](const PageHead &head) { pageRead(head); });
    }

    void pageRead(const PageHead &head)
    {
        const QString name = SiteLookup::siteName(head).value_or(SiteLookup::nameFromHost(m_page));
        // From here m_facts carries the page's name and no problem, so a later timeout delivers
        // these instead of the fallback.
        m_facts = {m_page, name, IconChoice::letterIcon(m_page, name), std::nullopt};

        m_phaseTimer.start(m_timeout);
        m_base = SiteLookup::baseAddress(m_page, head);
        // Candidates are queued as touch icons, then the first manifest's icons, then icon links,
        // so earlier kinds win ties on width.
        m_candidates = PageHead::touchIconLinks(head.tags, m_base);
        m_iconLinks = PageHead::iconLinks(head.tags, m_base);
        const QList<QUrl> manifests = PageHead::manifestLinks(head.tags, m_base);
        if (manifests.isEmpty()) {
            m_candidates += m_iconLinks;
            tryNextCandidate();
            return;
        }
        const QUrl manifest = manifests.first();
        fetch(manifest, [this, manifest](const SiteFetch::Result &result) { manifestFetched(manifest, result); });
    }

    // Icon phase

    void manifestFetched(const QUrl &manifest, const SiteFetch::Result &result)
    {
        const auto *answer = std::get_if<SiteFetch::Answer>(&result);
        // After a failed manifest fetch the run goes on with touch icons and icon links alone. A
        // manifest that fails to decode is handled the same way.
        if (!answer || !isSuccess(*answer)) {
            manifestRead(std::nullopt, manifest);
            return;
        }
        // Manifest icon sources resolve against the manifest's final address, not the page's.
        const QUrl base = answer->response.url.isEmpty() ? manifest : answer->response.url;
        const QByteArray body = answer->body;
        then(QtConcurrent::run([body] { return SiteLookup::Manifest::decode(body); }),
             [this, base](const std::optional<SiteLookup::Manifest> &decoded) { manifestRead(decoded, base); });
    }

    void manifestRead(const std::optional<SiteLookup::Manifest> &manifest, const QUrl &base)
    {
        if (manifest && manifest->icons) {
            for (const SiteLookup::Manifest::Icon &icon : *manifest->icons) {
                // A purpose that names monochrome anywhere, such as "any monochrome", drops the
                // icon.
                if (icon.purpose.value_or(QString()).contains(QLatin1String("monochrome")))
                    continue;
                if (const std::optional<QUrl> source = PageHead::resolve(icon.src, base))
                    m_candidates.append(*source);
            }
        }
        m_candidates += m_iconLinks;
        tryNextCandidate();
    }

    void tryNextCandidate()
    {
        // Duplicates are skipped without counting. Once the 11th distinct address is seen, the
        // rest are drained unfetched and the round ends.
        while (m_next < m_candidates.size()) {
            const QUrl candidate = m_candidates.at(m_next++);
            if (m_seen.contains(candidate))
                continue;
            m_seen.insert(candidate);
            if (m_seen.size() > iconAddressesTried)
                continue;
            fetch(candidate, [this, candidate](const SiteFetch::Result &result) { candidateFetched(candidate, result); });
            return;
        }
        candidatesTried();
    }

    void candidateFetched(const QUrl &candidate, const SiteFetch::Result &result)
    {
        const auto *answer = std::get_if<SiteFetch::Answer>(&result);
        if (!answer || !isSuccess(*answer)) {
            tryNextCandidate();
            return;
        }
        const QByteArray data = answer->body;
        then(QtConcurrent::run([data] { return PageHead::pixelWidth(data); }),
             [this, candidate, data](std::optional<qint64> width) {
                 // An absent width is never wider, and a width of 0 is never taken. An equal width
                 // keeps the earlier candidate, so a 180-pixel touch icon beats a later 180-pixel
                 // icon link.
                 const bool wider = m_best ? width > m_best->pixels : width > 0;
                 if (width && wider)
                     m_best = SitePicture{candidate, data, *width};
                 tryNextCandidate();
             });
    }

    void candidatesTried()
    {
        // The favicon is the last resort, looked for at the base address's host.
        if (!m_best && !m_triedFavicon) {
            // The favicon round runs at most once. It resets the queue and the seen set, so the
            // favicon is fetched even if it was tried already. It resolves against the base
            // address, which a base tag may point at another host.
            m_triedFavicon = true;
            m_candidates.clear();
            m_seen.clear();
            m_next = 0;
            if (const std::optional<QUrl> favicon = PageHead::resolve(QStringLiteral("/favicon.ico"), m_base))
                m_candidates.append(*favicon);
            tryNextCandidate();
            return;
        }
        SiteFacts facts = m_facts;
        if (m_best)
            facts.icon = *m_best;
        finish(facts);
    }

    // Plumbing

    template<typename Handler>
    void fetch(const QUrl &url, Handler handler)
    {
        // The future is kept so end() can cancel the transfer. Each new fetch replaces it, so only
        // the latest is cancelled.
        m_fetching = m_fetch->fetch(url);
        then(m_fetching, handler);
    }

    template<typename T, typename Handler>
    void then(const QFuture<T> &future, Handler handler)
    {
        // Watchers are children of the run and delete themselves after reporting. Handlers do not
        // run once the run has ended, when the future was cancelled, or when it holds no result.
        auto *watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, handler] {
            watcher->deleteLater();
            if (!m_ended && !watcher->future().isCanceled() && watcher->future().resultCount() > 0)
                handler(watcher->future().result());
        });
        watcher->setFuture(future);
    }

    void finish(const SiteFacts &facts)
    {
        if (!m_ended)
            m_promise.addResult(facts);
        end();
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        // The timer stops first, so no later timeout fires. deleteLater waits for the event loop,
        // so the handler still on the stack can return.
        m_phaseTimer.stop();
        m_fetching.cancel();
        m_promise.finish();
        deleteLater();
    }

    std::shared_ptr<SiteFetch> m_fetch;
    std::chrono::milliseconds m_timeout;
    QUrl m_address;
    SiteFacts m_facts; // the fallback until the page is read, then what the page gave
    QPromise<SiteFacts> m_promise;
    Platform::BootClockTimer m_phaseTimer; // keeps counting while the machine sleeps
    QFuture<SiteFetch::Result> m_fetching;
    bool m_ended = false;

    QUrl m_page;
    QUrl m_base;
    QList<QUrl> m_iconLinks;
    QList<QUrl> m_candidates;
    qsizetype m_next = 0;
    QSet<QUrl> m_seen;
    std::optional<SitePicture> m_best;
    bool m_triedFavicon = false;
};

} // namespace

SiteLookup::SiteLookup(std::shared_ptr<SiteFetch> fetch, std::chrono::milliseconds timeout)
    : m_fetch(std::move(fetch))
    , m_timeout(timeout)
{
}

// Each call makes an independent run that owns itself. The calling thread needs an event loop for
// its timers and watchers.
QFuture<SiteFacts> SiteLookup::lookUp(const QUrl &address) const
{
    return (new LookupRun(m_fetch, m_timeout, address))->start();
}

QString SiteLookup::nameFromHost(const QUrl &address)
{
    QString host = address.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return QStringLiteral("Site");
    if (std::all_of(labels.begin(), labels.end(), [](const QString &label) { return decimalInteger(label).has_value(); }))
        return host;

    const qsizetype count = labels.size();
    QString label = labels.first();
    if (count >= 3) {
        const bool countryCode = labels.last().size() == 2 && secondLevelLabels().contains(labels.at(count - 2));
        label = labels.at(countryCode ? count - 3 : count - 2);
    }
    const QString first = leftCharacters(label, 1);
    return first.toUpper() + label.mid(first.size());
}

std::optional<QString> SiteLookup::siteName(const PageHead &head)
{
    // The candidates are tried in order: the application-name meta, og:site_name, then the title.
    // Each is entity-decoded and has its whitespace folded, and the first non-empty one is cut to
    // 60 characters.
    const std::optional<QString> candidates[] = {
        PageHead::metaContent(head.tags, QStringLiteral("name"), QStringLiteral("application-name")),
        PageHead::metaContent(head.tags, QStringLiteral("property"), QStringLiteral("og:site_name")),
        head.title,
    };
    for (const std::optional<QString> &candidate : candidates) {
        if (!candidate)
            continue;
        const QString name = PageHead::decodeEntities(*candidate).simplified();
        if (!name.isEmpty())
            return leftCharacters(name, nameLength);
    }
    return std::nullopt;
}

QUrl SiteLookup::baseAddress(const QUrl &page, const PageHead &head)
{
    for (const PageHead::Tag &tag : head.tags) {
        const QMap<QString, QString> &attributes = tag.attributes;
        // Only a base tag with an href and none of rel, name or property counts, and the first
        // such tag decides.
        if (!tag.isBase || !attributes.contains(QStringLiteral("href")) || attributes.contains(QStringLiteral("rel"))
            || attributes.contains(QStringLiteral("name")) || attributes.contains(QStringLiteral("property")))
            continue;
        const QString href = attributes.value(QStringLiteral("href"));
        // An empty or data: href keeps the page address, as does one that does not resolve.
        if (href.isEmpty() || href.startsWith(QLatin1String("data:")))
            return page;
        return PageHead::resolve(href, page).value_or(page);
    }
    return page;
}

std::optional<SiteLookup::Manifest> SiteLookup::Manifest::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Invalid JSON or a non-object gives nothing. A missing or null icons field gives a manifest
    // with no icon list, and a non-array icons field gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue icons = document.object().value(QLatin1String("icons"));
    if (icons.isUndefined() || icons.isNull())
        return Manifest{};
    if (!icons.isArray())
        return std::nullopt;

    QList<Icon> list;
    for (const QJsonValue &entry : icons.toArray()) {
        const QJsonValue src = entry.toObject().value(QLatin1String("src"));
        const QJsonValue purpose = entry.toObject().value(QLatin1String("purpose"));
        const bool purposeReadable = purpose.isString() || purpose.isUndefined() || purpose.isNull();
        // One malformed entry rejects the whole manifest, which the run then treats like a failed
        // fetch. toObject on a non-object gives an empty object, so the lookups before the check
        // only return undefined.
        if (!entry.isObject() || !src.isString() || !purposeReadable)
            return std::nullopt;
        list.append({src.toString(), purpose.isString() ? std::optional(purpose.toString()) : std::nullopt});
    }
    return Manifest{list};
}

} // namespace SiteAppCore
