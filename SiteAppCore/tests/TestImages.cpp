/*
 * Builds image files in memory for icon tests: square opaque pictures encoded by Qt's own writers,
 * a blank one-bit PNG, and ICO files put together by hand from several pictures. The ICO builders
 * write the directory header themselves and work out where each picture lies, so one file can hold
 * several sizes, or entries that share one stored PNG.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace SiteAppCore::TestImages {

namespace {

QByteArray encoded(int side, const char *format)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return data;
}

} // namespace

QByteArray png(int side)
{
    return encoded(side, "png");
}

QByteArray monochromePng(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.fill(0);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return data;
}

QByteArray ico(const QList<int> &sides)
{
    // Each single-picture ICO is a 6-byte header, one 16-byte entry and the
    // picture; their entries and pictures are joined into one file.
    constexpr int headerSize = 6;
    constexpr int entrySize = 16;
    QByteArray header(headerSize, '\0');
    // Bytes 2–3 hold type 1 (icon) and bytes 4–5 the entry count, little-endian as ICO uses; bytes
    // 0–1 stay zero.
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(sides.size(), header.data() + 4);
    QByteArray entries;
    QByteArray pictures;
    // Pictures start right after the header and all the entries. Example: sides {16, 32} give 6 +
    // 16·2 = 38 as the first picture's offset, and the second picture starts at 38 plus the first
    // one's length.
    quint32 offset = headerSize + entrySize * sides.size();
    for (int side : sides) {
        const QByteArray single = encoded(side, "ico");
        // Each single-picture file from Qt's writer is split into its one directory entry and its
        // picture data; only the entry's offset field, bytes 12–15, is rewritten.
        QByteArray entry = single.mid(headerSize, entrySize);
        const QByteArray picture = single.mid(headerSize + entrySize);
        qToLittleEndian<quint32>(offset + pictures.size(), entry.data() + 12);
        entries += entry;
        pictures += picture;
    }
    return header + entries + pictures;
}

QByteArray icoOfPngs(const QList<QByteArray> &pngs)
{
    constexpr int headerSize = 6;
    constexpr int entrySize = 16;
    QByteArray header(headerSize, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(pngs.size(), header.data() + 4);
    QByteArray entries;
    QByteArray pictures;
    QList<QByteArray> stored;
    QList<quint32> offsets;
    const quint32 start = headerSize + entrySize * pngs.size();
    for (const QByteArray &png : pngs) {
        // Equal PNGs are matched by content, so a repeated file is stored once and later entries
        // point back to its first offset.
        qsizetype index = stored.indexOf(png);
        if (index < 0) {
            index = stored.size();
            stored.append(png);
            offsets.append(start + quint32(pictures.size()));
            pictures += png;
        }
        // Width and height 0 stand for 256; the PNG itself tells its size.
        QByteArray entry(entrySize, '\0');
        // Bytes 4–7 hold one plane and 32 bits per pixel; bytes 8–15 hold the PNG's length and its
        // offset, which for a repeated PNG is the offset of the stored copy.
        qToLittleEndian<quint16>(1, entry.data() + 4);
        qToLittleEndian<quint16>(32, entry.data() + 6);
        qToLittleEndian<quint32>(png.size(), entry.data() + 8);
        qToLittleEndian<quint32>(offsets.at(index), entry.data() + 12);
        entries += entry;
    }
    return header + entries + pictures;
}

} // namespace SiteAppCore::TestImages
