/*
 * Turns gallery entries into app settings and keeps later gallery fixes from undoing the user's
 * choices. The spec records what the last fix set (fixKeep, fixAgent) and the entry's id and
 * revision. applyGalleryFix uses this to tell the fix's values from the user's, and newerEntry
 * uses it to find a newer revision.
 */
#include "SiteAppCore/making/GalleryApps.h"

#include "SiteAppCore/lookup/PageHead.h"

namespace SiteAppCore::GalleryApps {

AppSpec fromGalleryEntry(const GalleryPack::Entry &entry)
{
    AppSpec spec(AppSpec::newID(entry.address), entry.name, entry.address);
    applyGalleryFix(entry, true, spec);
    return spec;
}

void applyGalleryFix(const GalleryPack::Entry &entry, bool withSize, AppSpec &spec)
{
    // An entry with no fix counts as an empty fix, so whatever the previous fix added is taken
    // back.
    const GalleryPack::Fix fix = entry.fix.value_or(GalleryPack::Fix());

    QStringList kept;
    // A site stays unless the previous fix added it and the new fix drops it. With keptSites
    // [a,b,c], fixKeep [b,c] and fix.keep [c,d], this keeps [a,c], and the loop below adds d.
    for (const QString &site : std::as_const(spec.keptSites)) {
        if (!spec.fixKeep.contains(site) || fix.keep.contains(site))
            kept.append(site);
    }
    const QStringList left = kept;
    for (const QString &site : fix.keep) {
        if (!left.contains(site))
            kept.append(site);
    }
    spec.keptSites = kept;

    // Only an empty agent, or one still equal to the previous fix's agent, is replaced. This
    // compare must come before fixAgent is overwritten.
    if (spec.userAgent.isEmpty() || spec.userAgent == spec.fixAgent)
        spec.userAgent = fix.userAgent;
    spec.fixAgent = fix.userAgent;
    spec.fixKeep = fix.keep;
    spec.hide = fix.hide;

    // Only a size of exactly two values, width then height, is taken.
    if (withSize && fix.size && fix.size->size() == 2) {
        spec.width = fix.size->at(0);
        spec.height = fix.size->at(1);
    }
    spec.starter = entry.id;
    spec.starterVersion = entry.v;
}

std::optional<GalleryPack::Entry> newerEntry(const AppSpec &spec, const GalleryPack &gallery)
{
    if (spec.starter.isEmpty())
        return std::nullopt;
    // The first entry with the app's id decides. An equal or older revision gives nothing.
    for (const GalleryPack::Entry &entry : gallery.entries) {
        if (entry.id != spec.starter)
            continue;
        if (entry.v > spec.starterVersion)
            return entry;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<IconChoice> entryIcon(const GalleryPack::Entry &entry, const QString &folder, const GalleryPack &gallery)
{
    const std::optional<QByteArray> bytes = gallery.icon(entry, folder);
    if (!bytes)
        return std::nullopt;
    const std::optional<qint64> width = PageHead::pixelWidth(*bytes);
    const QUrl source(entry.address);
    // No icon is offered unless the picture's width can be read and the address is a valid URL.
    if (!width || !source.isValid())
        return std::nullopt;
    return IconChoice(SitePicture{source, *bytes, *width});
}

} // namespace SiteAppCore::GalleryApps
