/*
 * Draws a made app's icon on a 1024-pixel canvas. For a picture it decodes the widest frame, crops
 * to the visible part, picks a plate colour from the opaque edge, and draws the picture centred
 * and clipped on a rounded plate. For a letter it uses a hashed colour. icns redraws that one
 * image at every icns size. The analyses work on tiny stretched copies, so they cost the same at
 * any picture size.
 */
#include "SiteAppCore/making/IconMaker.h"

#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/making/IcnsFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace SiteAppCore::IconMaker {

namespace {

constexpr int iconSide = 1024;
// The plate is inset 100 pixels on each side: 100 + 824 + 100 = 1024.
constexpr qreal plateSide = 824;
// Pictures come from the web: a decoder may allocate at most this much.
constexpr int allocationLimitMegabytes = 128;
// imageCount is clamped to at most this many frames, whatever the file claims.
constexpr int frameLimit = 64;

QPainterPath platePath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // WindingFill with a 185-pixel corner radius. This same path both fills the plate and clips
    // the picture drawn on it.
    path.addRoundedRect(QRectF(100, 100, plateSide, plateSide), 185, 185);
    return path;
}

QColor colorOf(quint32 rgb)
{
    // Splits 0xRRGGBB into its three channels; the colour is always fully opaque.
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
}

std::optional<QImage> canvas(int side)
{
    if (side <= 0)
        return std::nullopt;
    // A null image means the allocation failed; that gives an absent value instead of drawing on
    // nothing.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setColorSpace(QColorSpace::SRgb);
    image.fill(Qt::transparent);
    return image;
}

// The image stretched over a small square, for the analyses.
QImage render(const QImage &image, int side)
{
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage redraw(const QImage &image, int side)
{
    // Ignores aspect ratio; callers pass square icons, so nothing is distorted.
    QImage scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setColorSpace(QColorSpace::SRgb);
    return scaled;
}

} // namespace

std::optional<QImage> largestFrame(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    // A reader that reports 0 frames (unknown count) is still read once.
    const int frames = qBound(1, reader.imageCount(), frameLimit);

    // The limits above hold per frame; a file whose frames all point at one
    // large picture would pass them each time. So the file as a whole gets
    // one frame's worth of pixels: reading stops once the frames read so far
    // add up to it.
    qint64 pixelsRead = 0;
    std::optional<QImage> widest;
    // The budget is checked before each read, so the frame that crosses it is still kept and
    // compared.
    for (int i = 0; i < frames && pixelsRead < pixelBudget; ++i) {
        // Formats that step to their next frame on reading ignore the jump.
        if (i > 0)
            reader.jumpToImage(i);
        QImage frame;
        // Unreadable frames are skipped and do not count against the budget.
        if (!reader.read(&frame) || frame.isNull())
            continue;
        pixelsRead += qint64(frame.width()) * frame.height();
        // Strictly wider only, so among equally wide frames the first stays.
        if (!widest || frame.width() > widest->width())
            widest = frame;
    }
    // Pictures with no colour space, or already sRGB, are left as they are.
    if (widest && widest->colorSpace().isValid() && widest->colorSpace() != QColorSpace(QColorSpace::SRgb))
        widest->convertToColorSpace(QColorSpace::SRgb);
    return widest;
}

std::optional<Box> visibleBox(const QImage &image)
{
    constexpr int cells = 64;
    const QImage small = render(image, cells);
    if (small.isNull())
        return std::nullopt;

    // Starts with an empty range. A cell counts as visible at alpha 21 or more; if none is, bottom
    // stays -1.
    int top = cells, bottom = -1, left = cells, right = -1;
    for (int y = 0; y < cells; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = 0; x < cells; ++x) {
            if (qAlpha(row[x]) < 21)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return std::nullopt;

    int border = 0;
    int opaque = 0;
    for (int y = top; y <= bottom; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = left; x <= right; ++x) {
            // Only the cells on the box's outline are counted. The interior is skipped.
            if (y != top && y != bottom && x != left && x != right)
                continue;
            ++border;
            if (qAlpha(row[x]) >= 201)
                ++opaque;
        }
    }
    // For example, 75 opaque cells out of an outline of 100 make the box mostly opaque.
    const bool mostlyOpaque = 4 * opaque >= 3 * border;

    const qreal width = image.width();
    const qreal height = image.height();
    const qreal cellWidth = width / cells;
    const qreal cellHeight = height / cells;
    const int x0 = int(std::floor(left * cellWidth));
    const int y0 = int(std::floor(top * cellHeight));
    // Cells map back to pixels outward. In a 640-pixel-wide picture each cell is 10 pixels, so
    // cells 3 to 60 become x from 30 to 609.
    const int x1 = int(std::ceil((right + 1) * cellWidth));
    const int y1 = int(std::ceil((bottom + 1) * cellHeight));
    const QRect rect = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(image.rect());

    // Cropping happens only when the box is under 97% of either side; for 640 pixels, under 620.8.
    // Transparent pictures with a wider box still get a Box, so they are not drawn at full size.
    if (rect.width() < 0.97 * width || rect.height() < 0.97 * height)
        return Box{rect, mostlyOpaque};
    if (mostlyOpaque)
        return std::nullopt;
    return Box{rect, false};
}

quint32 plateColor(const QImage &image)
{
    constexpr int cells = 32;
    constexpr quint32 white = 0xFFFFFF;
    const QImage small = render(image, cells);
    if (small.isNull())
        return white;

    // On a 32-cell grid the edge is 124 cells, so 62 of them must be opaque (alpha 201 or more) or
    // the plate is white.
    int edgeCells = 0;
    int count = 0;
    quint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < cells; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = 0; x < cells; ++x) {
            if (y != 0 && y != cells - 1 && x != 0 && x != cells - 1)
                continue;
            ++edgeCells;
            if (qAlpha(row[x]) < 201)
                continue;
            red += quint64(qRed(row[x]));
            green += quint64(qGreen(row[x]));
            blue += quint64(qBlue(row[x]));
            ++count;
        }
    }
    if (2 * count < edgeCells)
        return white;
    // The integer average of the opaque edge cells only, repacked as 0xRRGGBB. count is at least
    // 62 here, so it is never zero.
    return quint32(red / quint64(count)) << 16 | quint32(green / quint64(count)) << 8 | quint32(blue / quint64(count));
}

std::optional<QImage> plate(const QByteArray &data, bool small)
{
    const std::optional<QImage> frame = largestFrame(data);
    if (!frame)
        return std::nullopt;
    const std::optional<Box> box = visibleBox(*frame);
    QImage picture = *frame;
    if (box) {
        const QImage cropped = frame->copy(box->rect);
        // If the crop fails, the uncropped frame is used.
        if (!cropped.isNull())
            picture = cropped;
    }
    const quint32 color = plateColor(picture);
    // Only a picture with no margin worth cropping, or an opaque one, fills the plate. A
    // transparent logo gets a margin.
    const bool fullSize = !small && (!box || box->mostlyOpaque);

    std::optional<QImage> result = canvas(iconSide);
    if (!result)
        return std::nullopt;
    QPainter painter(&*result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPainterPath path = platePath();
    painter.fillPath(path, colorOf(color));
    painter.setClipPath(path);

    // The longer side is 824 pixels full size, 543.84 at 0.66, or 412 for small pictures.
    const qreal side = fullSize ? plateSide : plateSide * (small ? 0.5 : 0.66);
    const qreal aspect = qreal(picture.width()) / std::max(picture.height(), 1);
    // Fits the longer side. A 200 by 100 picture drawn full size becomes 824 by 412 and is centred
    // below.
    const QSizeF size = aspect >= 1 ? QSizeF(side, side / aspect) : QSizeF(side * aspect, side);
    const QRectF target(QPointF(iconSide / 2.0 - size.width() / 2, iconSide / 2.0 - size.height() / 2), size);
    painter.drawImage(target, picture);
    painter.end();
    return result;
}

void drawLetter(QImage &canvas, quint32 color, const QString &letter)
{
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platePath(), colorOf(color));

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(470);
    font.setBold(true);
    QPainterPath ink;
    // The text is laid out at the origin, and its ink box is then moved to the canvas centre.
    ink.addText(0, 0, font, letter);
    // Centre the ink, not the line's typographic box.
    const QPointF middle = ink.boundingRect().center();
    painter.translate(iconSide / 2.0 - middle.x(), iconSide / 2.0 - middle.y());
    painter.fillPath(ink, Qt::white);
}

quint32 letterColor(const QString &seed)
{
    static const quint32 colors[8] = {0xB5573B, 0x6B7A35, 0x2E7672, 0x3D6596,
                                      0xB07F2A, 0x3E7550, 0x9B4640, 0x3B4A5A};
    if (seed.isEmpty())
        return colors[4];
    // A 32-bit FNV-1a hash over the seed's UTF-8 bytes. The top three bits (hash >> 29) pick one
    // of the eight colours, so a given seed always gives the same colour.
    quint32 hash = 2166136261u;
    for (const char byte : seed.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return colors[hash >> 29];
}

std::optional<QImage> image(const IconChoice &choice)
{
    // A site picture wins, then the user's own picture, which is never drawn at small size, then a
    // letter. A choice with none of these gives nothing.
    if (const SitePicture *picture = choice.picture())
        return plate(picture->data, picture->isSmall());
    if (const IconChoice::Own *own = choice.own())
        return plate(own->data, false);
    const IconChoice::Letter *letter = choice.letter();
    std::optional<QImage> result = canvas(iconSide);
    if (!letter || !result)
        return std::nullopt;
    drawLetter(*result, letterColor(letter->seed), letter->letter);
    return result;
}

std::optional<QImage> scaledImage(const IconChoice &choice, int side)
{
    if (side <= 0)
        return std::nullopt;
    const std::optional<QImage> icon = image(choice);
    if (!icon)
        return std::nullopt;
    return redraw(*icon, side);
}

std::optional<QByteArray> icns(const IconChoice &choice)
{
    const std::optional<QImage> icon = image(choice);
    if (!icon)
        return std::nullopt;
    static const std::pair<int, int> sizes[] = {{16, 1},  {16, 2},  {32, 1},  {32, 2},  {128, 1},
                                                {128, 2}, {256, 1}, {256, 2}, {512, 1}, {512, 2}};
    IcnsFile file;
    for (const auto &[points, scale] : sizes) {
        const int side = points * scale;
        // The 1024-pixel icon is reused for 512 points at scale 2, and every other size is
        // redrawn. A size that fails to add is left out, and only a file with no images at all
        // gives nothing.
        file.add(side == icon->width() ? *icon : redraw(*icon, side), points, scale);
    }
    if (file.count() == 0)
        return std::nullopt;
    return file.data();
}

} // namespace SiteAppCore::IconMaker
