#pragma once

#include <QPainterPath>

class QBrush;
class QPainter;

// The kit's shapes: capsules and rounded rectangles, and borders stroked
// inside their edge so a shape keeps its size whatever the line width.
namespace HarbrixUI::Shapes {

[[nodiscard]] QPainterPath capsule(const QRectF &rect);
[[nodiscard]] QPainterPath rounded(const QRectF &rect, qreal radius);

void strokeCapsule(QPainter &painter, const QRectF &rect, const QBrush &brush, qreal width);
void strokeRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &brush, qreal width);
void strokeCircle(QPainter &painter, const QRectF &rect, const QBrush &brush, qreal width);

} // namespace HarbrixUI::Shapes
