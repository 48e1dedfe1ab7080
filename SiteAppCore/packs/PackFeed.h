#pragma once

#include "SiteAppCore/packs/SignedPack.h"

#include <QDateTime>
#include <QFuture>

#include <functional>
#include <memory>

namespace SiteAppCore {

class SiteFetch;

// The result of one pack check.
struct PackFeedOutcome
{
    enum class Kind {
        installed, // a new version folder is in place and older ones are gone
        upToDate,  // nothing to fetch; `version` is the one on the Mac (0: none)
        offline,   // something was not fetched; nothing changed; try again later
        refused,   // the server's content was rejected or could not be stored; nothing changed
    };

    Kind kind = Kind::offline;
    qint64 version = 0;

    [[nodiscard]] static PackFeedOutcome installed(qint64 version) { return {Kind::installed, version}; }
    [[nodiscard]] static PackFeedOutcome upToDate(qint64 version) { return {Kind::upToDate, version}; }
    [[nodiscard]] static PackFeedOutcome offline() { return {Kind::offline, 0}; }
    [[nodiscard]] static PackFeedOutcome refused() { return {Kind::refused, 0}; }

    // "installed(7)", "upToDate(3)", "offline", "refused".
    [[nodiscard]] QString text() const;

    bool operator==(const PackFeedOutcome &) const = default;
};

// The largest body a pack download may have.
inline constexpr qsizetype packDownloadLimit = 16 * 1024 * 1024;

namespace PackFeedRun {

// What a check knows of its pack kind, without the kind's type.
struct Offer
{
    qint64 version = 0;
    QList<PackFile> files;
};

struct Check
{
    QUrl manifest;
    QString manifestName;
    QString signatureName;
    QString folder;
    std::shared_ptr<SiteFetch> fetch;
    std::function<std::optional<Offer>(const QByteArray &manifest, const QByteArray &signature)> verify;
    std::function<qint64()> installedVersion;
};

[[nodiscard]] QFuture<PackFeedOutcome> start(Check check);

} // namespace PackFeedRun

// Brings one kind of signed pack up to date from the content server: fetches
// and verifies the manifest, and when it offers a newer version than the
// newest copy on the Mac, fetches and checks every listed file, installs the
// version folder in one move and removes every other version. Nothing is
// written before every file has been fetched and checked. The caller runs at
// most one check of a kind at a time.
template<FeedPack P>
struct PackFeed
{
    using Outcome = PackFeedOutcome;

    QUrl manifest;
    PackKey key;
    QString folder;
    std::shared_ptr<SiteFetch> fetch;

    [[nodiscard]] static QUrl address() { return P::address(); }

    // Never fails: every failure is an outcome. An empty manifest address
    // (no content server set) answers offline without fetching anything.
    [[nodiscard]] QFuture<Outcome> check(const QString &bundled) const
    {
        const PackKey packKey = key;
        const QString shared = folder;
        PackFeedRun::Check run{manifest, P::manifestName(), P::signatureName(), folder, fetch, {}, {}};
        run.verify = [packKey](const QByteArray &manifestBytes,
                               const QByteArray &signature) -> std::optional<PackFeedRun::Offer> {
            const std::optional<P> pack = verified<P>(manifestBytes, signature, packKey);
            if (!pack)
                return std::nullopt;
            return PackFeedRun::Offer{pack->version, pack->files()};
        };
        run.installedVersion = [packKey, shared, bundled]() -> qint64 {
            const auto copy = newest<P>(shared, bundled, packKey);
            return copy ? copy->pack.version : 0;
        };
        return PackFeedRun::start(std::move(run));
    }

    // A daily check is due with no last check, a day after it, or when the
    // last one lies in the future.
    [[nodiscard]] static bool due(const std::optional<QDateTime> &last, const QDateTime &now)
    {
        return !last || last->msecsTo(now) >= 86'400'000 || *last > now;
    }
};

} // namespace SiteAppCore
