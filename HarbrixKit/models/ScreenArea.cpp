/*
 * Geometry for a dragged screen selection: rect orders two drag points, flipped swaps the vertical
 * origin, clipped keeps the part that lies on screens, and the size test and label report on the
 * result.
 */
#include "HarbrixKit/models/ScreenArea.h"

#include <cmath>

namespace HarbrixKit::ScreenArea {

namespace {

// Whole number for the label; what is not finite shows as 0 rather than failing.
QString whole(double value)
{
    const double rounded = std::round(value);
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    return QString::number(rounded, 'f', 0);
}

} // namespace

QRectF rect(QPointF a, QPointF b)
{
    // Corners may come in any order: (10,20) and (4,30) give x 4, y 20, size 6 × 10.
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QSizeF(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())));
}

QRectF flipped(const QRectF &r, double screenHeight)
{
    const QRectF n = r.normalized();
    // On a screen of height 100, y 20 with height 10 has bottom 30 and becomes y 70.
    return QRectF(n.left(), screenHeight - n.bottom(), n.width(), n.height());
}

std::optional<QRectF> clipped(const QRectF &r, const QList<QRectF> &screens)
{
    std::optional<QRectF> result;
    for (const QRectF &screen : screens) {
        const QRectF part = r.normalized().intersected(screen.normalized());
        if (part.width() <= 0 || part.height() <= 0)
            continue;
        // The union is a bounding rectangle, so it can span a gap between screens; the result is
        // absent when no screen overlaps.
        result = result ? result->united(part) : part;
    }
    return result;
}

bool isBigEnough(const QRectF &r)
{
    return std::abs(r.width()) >= 4 && std::abs(r.height()) >= 4;
}

QString sizeLabel(const QRectF &r)
{
    // Each side is rounded on its own: 12.6 by 3.4 reads "13 × 3".
    return whole(r.width()) + QStringLiteral(" × ") + whole(r.height());
}

} // namespace HarbrixKit::ScreenArea
