#pragma once

#include "SiteAppCore/packs/SignedPack.h"

#include <QJsonObject>

namespace SiteAppCore {

// The gallery of starter sites: the signed list the application offers when
// the user makes a new app. Its version folders live in "Tarvock/Gallery".
struct GalleryPack
{
    // Per-site adjustments a made app takes from its entry.
    struct Fix
    {
        QStringList keep;                 // hosts whose pages stay inside the app
        QString userAgent;                // empty: none
        std::optional<QList<double>> size; // window width and height
        QStringList hide;                 // selectors of page parts to hide

        bool operator==(const Fix &) const = default;
    };

    struct Entry
    {
        QString id; // lower-case ASCII letters, digits and "-"; unique in the pack
        qint64 v = 0;
        QString name;
        QString group;
        QString address;
        QString line;
        std::optional<QString> icon; // a file in the version folder
        std::optional<QString> iconSha256;
        bool show = true;
        std::optional<Fix> fix;

        // The address's host, percent-encoded, lower-cased, without "www.";
        // empty when the address has none.
        [[nodiscard]] QString host() const;

        bool operator==(const Entry &) const = default;
    };

    qint64 format = 1;
    qint64 version = 0;
    QString date;
    QList<Entry> entries;

    bool operator==(const GalleryPack &) const = default;

    [[nodiscard]] static QString manifestName() { return QStringLiteral("gallery-manifest.json"); }
    [[nodiscard]] static QString signatureName() { return QStringLiteral("gallery-manifest.sig"); }
    [[nodiscard]] static const PackKey &key();
    [[nodiscard]] static QUrl address();
    // All or nothing: one entry that fails its checks rejects the pack.
    [[nodiscard]] static std::optional<GalleryPack> decode(const QByteArray &manifest);
    // The icons of every entry, shown or not.
    [[nodiscard]] QList<PackFile> files() const;
    [[nodiscard]] QJsonObject toJson() const;

    [[nodiscard]] static QString sharedFolder(const QString &support);
    // The copy that ships in the site-app library's resources.
    [[nodiscard]] static QString builtInFolder();

    // The shown entries, sorted by name as the Finder sorts.
    [[nodiscard]] QList<Entry> listed() const;
    // The groups of the listed entries: the known ones in their order, then others.
    [[nodiscard]] QStringList groups() const;
    [[nodiscard]] static int groupOrder(const QString &group);
    // Listed entries of the group (every group when absent) whose name, host
    // or line contains the query, without regard to case.
    [[nodiscard]] QList<Entry> search(const QString &query, const std::optional<QString> &group) const;
    // The entry, shown or not, whose site covers the address; the longest
    // path wins, then the first in pack order.
    [[nodiscard]] std::optional<Entry> entry(const QUrl &matching) const;
    // The entry's icon bytes when the file in `folder` has the listed digest.
    [[nodiscard]] std::optional<QByteArray> icon(const Entry &of, const QString &folder) const;
};

} // namespace SiteAppCore
