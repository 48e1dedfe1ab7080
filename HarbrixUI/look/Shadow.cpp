/*
 * Paints soft shadows. A shape, or an image's alpha, is drawn into an 8-bit mask with a margin
 * around it. The mask is blurred by three box-blur passes, tinted with the shadow's colour and
 * drawn moved by the offset. Shape shadows are kept in a cache shared by the whole program, keyed
 * by the path's points, the radius, the colour and the device scale, so repeated paints skip the
 * blur. The offset is left out of the key because it is added only when drawing. Image shadows are
 * rebuilt on every call.
 */
#include "HarbrixUI/look/Shadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace HarbrixUI {

namespace {

// A blur of radius r reads like a Gaussian of deviation r / 2; three box
// blurs of this width come close to one.
int boxWidth(qreal deviation)
{
    // Deviation 8 gives sqrt(257) ≈ 16.03, so a width of 16; deviation 0 gives 1, which blurAlpha
    // takes as no blur at all.
    return std::max(1, int(std::lround(std::sqrt(4 * deviation * deviation + 1))));
}

// Averages one row or column in place from a running prefix sum, so each pixel costs two lookups
// whatever the width. `stride` is the step between samples: 1 along a row, bytesPerLine down a
// column. With width 5 (half 2) pixel i averages i-2 to i+2; the window is clipped at the ends but
// still divided by the full width.
void boxBlurLine(uchar *line, int count, int stride, int width, QList<int> &sums)
{
    const int half = width / 2;
    // One extra entry so that sums[to] is valid when the window reaches `count`; the list is
    // passed in so every line reuses its storage.
    sums.resize(count + 1);
    sums[0] = 0;
    for (int i = 0; i < count; ++i)
        sums[i + 1] = sums[i] + line[i * stride];
    for (int i = 0; i < count; ++i) {
        const int from = std::max(0, i - half);
        const int to = std::min(count, i - half + width);
        line[i * stride] = uchar((sums[to] - sums[from]) / width);
    }
}

void blurAlpha(QImage &mask, qreal deviation)
{
    const int width = boxWidth(deviation);
    if (width <= 1)
        return;
    QList<int> sums;
    // Each pass blurs every row and then every column; three passes of a box blur approach the
    // Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mask.height(); ++y)
            boxBlurLine(mask.scanLine(y), mask.width(), 1, width, sums);
        for (int x = 0; x < mask.width(); ++x)
            boxBlurLine(mask.bits() + x, mask.height(), int(mask.bytesPerLine()), width, sums);
    }
}

// The painted shadow in device pixels for a mask already drawn with a margin.
QImage tinted(QImage mask, qreal deviation, const QColor &color)
{
    blurAlpha(mask, deviation);
    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.drawImage(0, 0, mask);
    // SourceIn keeps the blurred alpha as coverage and takes the colour from the fill, giving a
    // one-colour premultiplied shadow.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), color);
    return shadow;
}

qreal deviceScale(const QPainter &painter)
{
    // Painters without a device are taken as scale 1.
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

struct Blurred
{
    QImage image;
    QPointF origin; // where the image's top left goes, in the shape's units
};

QString cacheKey(const QPainterPath &shape, const Shadow &shadow, qreal scale)
{
    // Equal paths give equal hashes from their element count, coordinates and element types, so
    // they share one cached image.
    size_t hash = qHash(shape.elementCount());
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        hash = qHashMulti(hash, e.x, e.y, int(e.type));
    }
    return QStringLiteral("%1|%2|%3|%4").arg(hash).arg(shadow.radius).arg(shadow.color.rgba()).arg(scale);
}

} // namespace

Shadow Shadow::glow(const QColor &color)
{
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * 0.75f);
    return {faded, 16, {0, 0}};
}

Shadow Shadow::glowSoft(const QColor &color)
{
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * 0.35f);
    return {faded, 8, {0, 2}};
}

QMarginsF Shadow::reach() const
{
    // A blur spreads about 1.5 times its radius; the offset widens one side and narrows the other.
    // Radius 8 with offset (0, 2) gives left 12, top 10, right 12, bottom 14.
    const qreal blur = radius * 1.5;
    return {std::max(0.0, blur - offset.x()), std::max(0.0, blur - offset.y()),
            std::max(0.0, blur + offset.x()), std::max(0.0, blur + offset.y())};
}

void Shadow::paint(QPainter &painter, const QPainterPath &shape) const
{
    if (!isVisible() || shape.isEmpty())
        return;
    const qreal scale = deviceScale(painter);
    // QCache owns the Blurred entries and deletes the oldest once 64 are held, each costing 1.
    static QCache<QString, Blurred> cache(64);
    const QString key = cacheKey(shape, *this, scale);
    Blurred *blurred = cache.object(key);
    if (!blurred) {
        // Same margin as reach(), so the blur never runs into the image's edge.
        const qreal margin = radius * 1.5;
        const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
        // The extra pixel covers what toSize() loses by rounding.
        QImage mask((area.size() * scale).toSize() + QSize(1, 1), QImage::Format_Alpha8);
        mask.fill(0);
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        // Scale first, then translate, so the area's top left lands on pixel 0 and one point
        // covers `scale` pixels.
        maskPainter.scale(scale, scale);
        maskPainter.translate(-area.topLeft());
        maskPainter.fillPath(shape, Qt::black);
        maskPainter.end();
        // The deviation is half the radius, in device pixels, because the mask is in device
        // pixels.
        QImage image = tinted(mask, radius / 2 * scale, color);
        image.setDevicePixelRatio(scale);
        blurred = new Blurred{image, area.topLeft()};
        cache.insert(key, blurred);
    }
    // The offset is added only here, which is why it is not part of the cache key.
    painter.drawImage(blurred->origin + offset, blurred->image);
}

void Shadow::paint(QPainter &painter, const QImage &image, const QPointF &topLeft) const
{
    if (!isVisible() || image.isNull())
        return;
    const qreal dpr = image.devicePixelRatio();
    // Margin in image pixels: radius 8 at ratio 2 gives ceil(24) = 24 pixels, which is 12 points.
    const int margin = int(std::ceil(radius * 1.5 * dpr));
    QImage mask(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter maskPainter(&mask);
    QImage source = image;
    // With ratio 1 the image is drawn pixel for pixel into the mask, which has no ratio of its
    // own.
    source.setDevicePixelRatio(1);
    maskPainter.drawImage(margin, margin, source);
    maskPainter.end();
    QImage shadow = tinted(mask, radius / 2 * dpr, color);
    shadow.setDevicePixelRatio(dpr);
    // Dividing the margin by the ratio turns it back into points, so the shadow lines up with the
    // image at `topLeft`.
    painter.drawImage(topLeft - QPointF(margin, margin) / dpr + offset, shadow);
}

} // namespace HarbrixUI
