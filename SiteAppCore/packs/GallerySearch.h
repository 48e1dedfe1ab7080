#pragma once

#include "SiteAppCore/packs/GalleryPack.h"

namespace SiteAppCore {

// A gallery's shown entries, sorted by name, with what the search compares
// (the name, host and line, lower-cased) worked out once, so a search as
// the user types only compares.
class GallerySearch
{
public:
    GallerySearch() = default;
    explicit GallerySearch(const GalleryPack &pack);

    [[nodiscard]] const QList<GalleryPack::Entry> &listed() const { return m_listed; }
    // Listed entries of the group (every group when absent) whose name, host
    // or line contains the query, without regard to case.
    [[nodiscard]] QList<GalleryPack::Entry> find(const QString &query, const std::optional<QString> &group) const;

private:
    struct Keys
    {
        QString name;
        QString host;
        QString line;
    };

    QList<GalleryPack::Entry> m_listed;
    QList<Keys> m_keys;
};

} // namespace SiteAppCore
