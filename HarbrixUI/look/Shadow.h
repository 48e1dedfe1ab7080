#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>

class QImage;
class QPainter;
class QPainterPath;

namespace HarbrixUI {

// A soft shadow: a blurred copy of a shape in one colour, moved by an offset.
struct Shadow
{
    QColor color;
    qreal radius = 0; // blur radius in points
    QPointF offset;

    // The shadow of the glow modifier: the colour at 0.75, radius 16.
    [[nodiscard]] static Shadow glow(const QColor &color);
    // The softer one: the colour at 0.35, radius 8, two points down.
    [[nodiscard]] static Shadow glowSoft(const QColor &color);

    [[nodiscard]] bool isVisible() const { return color.alpha() > 0; }

    // How far the shadow reaches beyond its shape on each side.
    [[nodiscard]] QMarginsF reach() const;

    void paint(QPainter &painter, const QPainterPath &shape) const;
    // The shadow of an image's opaque parts, the image placed at `topLeft`.
    void paint(QPainter &painter, const QImage &image, const QPointF &topLeft) const;

    bool operator==(const Shadow &) const = default;
};

} // namespace HarbrixUI
