/*
 * Builds capsule and rounded-rectangle paths, and strokes borders inset by half the pen width so
 * their outer edge lies exactly on the given rectangle.
 */
#include "HarbrixUI/look/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace HarbrixUI::Shapes {

QPainterPath capsule(const QRectF &rect)
{
    return rounded(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath rounded(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void strokeCapsule(QPainter &painter, const QRectF &rect, const QBrush &brush, qreal width)
{
    // Width 2 on the rect 0,0,100,30 strokes the capsule of 1,1,98,28, whose outer edge falls back
    // on the rect.
    const QRectF inside = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.strokePath(capsule(inside), QPen(brush, width));
}

void strokeRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &brush, qreal width)
{
    const QRectF inside = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    // The radius shrinks by half the width so the outer corner keeps `radius`; it stops at 0.
    painter.strokePath(rounded(inside, std::max(0.0, radius - width / 2)), QPen(brush, width));
}

void strokeCircle(QPainter &painter, const QRectF &rect, const QBrush &brush, qreal width)
{
    const QRectF inside = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath path;
    path.addEllipse(inside);
    painter.strokePath(path, QPen(brush, width));
}

} // namespace HarbrixUI::Shapes
