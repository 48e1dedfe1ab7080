/*
 * Builds an icns file in memory. Each add encodes one square image as PNG and appends it as a
 * chunk to a running buffer. data wraps that buffer in the file header when asked, so it can be
 * called at any time.
 */
#include "SiteAppCore/making/IcnsFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace SiteAppCore {

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

QByteArray IcnsFile::typeFor(int points, int scale)
{
    struct Entry
    {
        int points;
        int scale;
        const char *type;
    };
    static const Entry table[] = {
        {16, 1, "icp4"},  {16, 2, "ic11"},  {32, 1, "icp5"},  {32, 2, "ic12"},  {128, 1, "ic07"},
        {128, 2, "ic13"}, {256, 1, "ic08"}, {256, 2, "ic14"}, {512, 1, "ic09"}, {512, 2, "ic10"},
    };
    for (const Entry &entry : table) {
        if (entry.points == points && entry.scale == scale)
            return QByteArray(entry.type);
    }
    return {};
}

bool IcnsFile::add(const QImage &image, int points, int scale)
{
    const QByteArray type = typeFor(points, scale);
    // A 32-point image at scale 2 must be exactly 64 by 64 pixels.
    const int side = points * scale;
    if (type.isEmpty() || image.width() != side || image.height() != side)
        return false;

    QImage sized = image;
    // 72 dots per inch times the scale, in dots per meter (0.0254 m per inch). Scale 1 gives 2835
    // and scale 2 gives 5669.
    const int dotsPerMeter = int(std::lround(72.0 * scale / 0.0254));
    sized.setDotsPerMeterX(dotsPerMeter);
    sized.setDotsPerMeterY(dotsPerMeter);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(sized))
        return false;
    // The new chunk, its 8-byte header and the file's 8-byte header must still fit in a signed
    // 32-bit length. Otherwise the image is refused and the file is left as it was.
    if (png.size() > std::numeric_limits<qint32>::max() - 8 - m_chunks.size() - 8)
        return false;

    // The chunk length counts its own 8-byte header; a 1000-byte PNG is stored with length 1008.
    m_chunks += type + bigEndian(quint32(png.size() + 8)) + png;
    ++m_count;
    return true;
}

QByteArray IcnsFile::data() const
{
    // The file length adds the 8 bytes of "icns" and itself to the chunks.
    return QByteArray("icns") + bigEndian(quint32(m_chunks.size() + 8)) + m_chunks;
}

} // namespace SiteAppCore
