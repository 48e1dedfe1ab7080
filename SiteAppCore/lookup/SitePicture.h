#pragma once

#include <QByteArray>
#include <QUrl>

namespace SiteAppCore {

// An icon image of a site.
struct SitePicture
{
    // Where the image came from: the icon address as requested (not the one
    // reached after redirects), or a gallery entry's site address.
    QUrl source;
    // The image file's bytes as fetched; an ICO file may hold several images.
    QByteArray data;
    // The largest pixel width among the images in `data`.
    qint64 pixels = 0;

    // Small pictures are drawn at a smaller scale on the icon's plate.
    [[nodiscard]] bool isSmall() const { return pixels < 128; }

    friend bool operator==(const SitePicture &, const SitePicture &) = default;
};

[[nodiscard]] size_t qHash(const SitePicture &picture, size_t seed = 0);

} // namespace SiteAppCore
