#pragma once

#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/record/AppSpec.h"

// Made apps from gallery entries: a new app's settings from an entry, a
// newer entry's fix applied without undoing the user's own choices, and an
// entry's icon from the installed pack.
namespace SiteAppCore::GalleryApps {

// A new app for the entry with its fix applied, window size included.
[[nodiscard]] AppSpec fromGalleryEntry(const GalleryPack::Entry &entry);

// Replaces what the previous fix set and keeps what the user chose: kept
// sites the user added stay, and a user agent of the user's own is kept.
void applyGalleryFix(const GalleryPack::Entry &entry, bool withSize, AppSpec &spec);

// The entry the app started from, when the gallery holds a newer revision.
[[nodiscard]] std::optional<GalleryPack::Entry> newerEntry(const AppSpec &spec, const GalleryPack &gallery);

// The entry's icon as a site picture, when its file in the installed version
// `folder` has the listed digest and is an image; callers fall back to a
// letter icon.
[[nodiscard]] std::optional<IconChoice> entryIcon(const GalleryPack::Entry &entry, const QString &folder,
                                                  const GalleryPack &gallery);

} // namespace SiteAppCore::GalleryApps
