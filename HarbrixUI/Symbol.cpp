/*
 * Draws named symbols from outlines defined in a 1 by 1 box. path looks a name up in the outline
 * table, maps the outline onto the largest square centred in the requested box, and paint fills
 * the result with antialiasing. An unknown name gives an empty path, which paint skips without
 * drawing.
 */
#include "HarbrixUI/Symbol.h"

#include <QHash>
#include <QLineF>
#include <QPainter>

#include <algorithm>

namespace HarbrixUI::Symbol {

namespace {

// A closed polygon with each corner rounded off by `radius`.
QPainterPath roundedPolygon(const QList<QPointF> &corners, qreal radius)
{
    QPainterPath path;
    const qsizetype count = corners.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF corner = corners[i];
        const QLineF back(corner, corners[(i + count - 1) % count]);
        const QLineF ahead(corner, corners[(i + 1) % count]);
        // Each corner is cut at `radius` along both edges, capped at half the edge so neighbouring
        // cuts can't cross. An edge of 0.1 with radius 0.1 is cut at its midpoint. quadTo then
        // bends through the corner as its control point.
        const QPointF in = back.pointAt(std::min(0.5, radius / back.length()));
        const QPointF out = ahead.pointAt(std::min(0.5, radius / ahead.length()));
        // The first corner starts the subpath at its incoming cut, and closeSubpath joins the last
        // outgoing cut back to it.
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(corner, out);
    }
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF &rect)
{
    // Half the shorter side makes both ends fully round.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Outlines in a box of 1 by 1.
QPainterPath warningTriangle()
{
    QPainterPath triangle = roundedPolygon({{0.5, 0.06}, {0.98, 0.92}, {0.02, 0.92}}, 0.1);
    QPainterPath mark = capsule({0.455, 0.33, 0.09, 0.34});
    mark.addEllipse(QPointF(0.5, 0.78), 0.055, 0.055);
    // Subtracting the bar and dot leaves them as holes in the filled triangle.
    return triangle.subtracted(mark);
}

using Outline = QPainterPath (*)();

const QHash<QString, Outline> &outlines()
{
    static const QHash<QString, Outline> table{
        {QStringLiteral("exclamationmark.triangle.fill"), warningTriangle},
    };
    return table;
}

} // namespace

bool exists(const QString &name)
{
    return outlines().contains(name);
}

QPainterPath path(const QString &name, const QRectF &box)
{
    const Outline outline = outlines().value(name);
    if (!outline)
        return {};
    // A 100 by 40 box at the origin gives side 40 and a translation of (30, 0), so the outline
    // spans x from 30 to 70.
    const qreal side = std::min(box.width(), box.height());
    QTransform transform;
    transform.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    transform.scale(side, side);
    return transform.map(outline());
}

void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color)
{
    const QPainterPath outline = path(name, box);
    if (outline.isEmpty())
        return;
    // save and restore keep the antialiasing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, color);
    painter.restore();
}

} // namespace HarbrixUI::Symbol
