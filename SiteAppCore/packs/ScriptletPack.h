#pragma once

#include "SiteAppCore/packs/SignedPack.h"

#include <QJsonObject>
#include <QMap>

namespace SiteAppCore {

// The scriptlet pack: small page scripts and the table of the sites they run
// on, in one xz-compressed content file beside the manifest. Its version
// folders live in "Tarvock/Scriptlets".
struct ScriptletPack
{
    struct Content
    {
        QStringList library; // scriptlet sources that define functions
        QStringList calls;   // statements that call library functions
        // A host, a wildcard name ending ".*" or "*", to a list whose first
        // inner list names library indices and whose second names calls.
        QMap<QString, QList<QList<qint64>>> hosts;

        bool operator==(const Content &) const = default;

        // The page script for a made app's hosts; absent when no scriptlet
        // applies or the script would be longer than `limit`.
        [[nodiscard]] std::optional<QString> script(const QStringList &forHosts) const;
    };

    // Where no scriptlet ever runs: a host and its subdomains, on every path
    // when `paths` is empty.
    struct NeverEntry
    {
        QString host;
        QStringList paths;

        bool operator==(const NeverEntry &) const = default;
    };

    // One answer of the script cache.
    struct Cached
    {
        enum class Kind { script, noScript, notCached };

        Kind kind = Kind::notCached;
        QString script;

        bool operator==(const Cached &) const = default;
    };

    static constexpr qsizetype limit = 524'288;

    qint64 format = 1;
    qint64 version = 0;
    QString date;
    QString file;
    QString sha256; // of the content file as stored, compressed

    bool operator==(const ScriptletPack &) const = default;

    [[nodiscard]] static QString manifestName() { return QStringLiteral("scriptlets-manifest.json"); }
    [[nodiscard]] static QString signatureName() { return QStringLiteral("scriptlets-manifest.sig"); }
    [[nodiscard]] static const PackKey &key();
    [[nodiscard]] static QUrl address();
    [[nodiscard]] static std::optional<ScriptletPack> decode(const QByteArray &manifest);
    [[nodiscard]] QList<PackFile> files() const;
    [[nodiscard]] QJsonObject toJson() const;

    [[nodiscard]] static QString sharedFolder(const QString &support);
    [[nodiscard]] static const QList<NeverEntry> &neverInject();

    // The content of an installed version folder, after checking its digest.
    [[nodiscard]] std::optional<Content> content(const QString &folder) const;

    // A made app may keep a built script in a cache file under a key of this
    // version, its hosts and a text of its own.
    [[nodiscard]] QString cacheKey(const QStringList &hosts, const QString &shell) const;
    [[nodiscard]] static QByteArray cacheFile(const std::optional<QString> &script, const QString &key);
    [[nodiscard]] static Cached cached(const QByteArray &data, const QString &key);
};

} // namespace SiteAppCore
