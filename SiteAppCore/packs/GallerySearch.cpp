/*
 * Builds a search over a gallery's listed entries. The constructor copies them and works out each
 * one's lower-cased name and line beside its host. find then filters by group and by substring
 * against those keys, keeping listed order.
 */
#include "SiteAppCore/packs/GallerySearch.h"

namespace SiteAppCore {

namespace {

QString trimmedOfSpaces(const QString &text)
{
    // Only tabs and Unicode space separators are trimmed, so a newline in the query stays and is
    // searched for as text.
    const auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpace(text[from]))
        ++from;
    while (to > from && isSpace(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

GallerySearch::GallerySearch(const GalleryPack &pack)
    : m_listed(pack.listed())
{
    m_keys.reserve(m_listed.size());
    for (const GalleryPack::Entry &entry : std::as_const(m_listed))
        m_keys.append({entry.name.toLower(), entry.host(), entry.line.toLower()});
}

QList<GalleryPack::Entry> GallerySearch::find(const QString &query, const std::optional<QString> &group) const
{
    // A query that is empty after trimming, such as "  ", matches every entry of the group.
    const QString wanted = trimmedOfSpaces(query).toLower();
    QList<GalleryPack::Entry> found;
    for (qsizetype index = 0; index < m_listed.size(); ++index) {
        const GalleryPack::Entry &entry = m_listed.at(index);
        if (group && entry.group != *group)
            continue;
        // m_keys was filled in the same order as m_listed, so one index gives both an entry and
        // its keys.
        const Keys &keys = m_keys.at(index);
        if (wanted.isEmpty() || keys.name.contains(wanted) || keys.host.contains(wanted) || keys.line.contains(wanted))
            found.append(entry);
    }
    return found;
}

} // namespace SiteAppCore
