#pragma once

#include <QByteArray>

class QImage;

namespace SiteAppCore {

// An icns file of PNG images: the header "icns" with the file's length, then
// one chunk per image (its four-letter type, the chunk's length, the PNG).
// Lengths are big-endian 32-bit and count their own 8-byte headers.
class IcnsFile
{
public:
    // The chunk type for an image of `points` at `scale` (1 or 2), or an
    // empty value for a size the format has no type for.
    [[nodiscard]] static QByteArray typeFor(int points, int scale);

    // Adds the image as a PNG of 72 × scale dots per inch. False when the
    // size has no type, the image is not square of points × scale pixels, or
    // it cannot be encoded.
    bool add(const QImage &image, int points, int scale);

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] QByteArray data() const;

private:
    QByteArray m_chunks;
    int m_count = 0;
};

} // namespace SiteAppCore
