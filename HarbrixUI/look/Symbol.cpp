/*
 * Draws the kit's symbols from outlines made in a 1 by 1 box. Each outline is built by a function
 * that combines rounded polygons, capsules and round-capped strokes with Qt's path set operations.
 * A name table maps each symbol name to its function. path() looks up the name, builds the outline
 * anew and scales it into the largest square centred in the box; paint() fills that antialiased.
 * Lines become fill regions through stroked() before they are united or subtracted, since every
 * symbol is filled and never stroked.
 */
#include "HarbrixUI/look/Symbol.h"

#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace HarbrixUI::Symbol {

namespace {

// A closed polygon with each corner rounded off by `radius`.
QPainterPath roundedPolygon(const QList<QPointF> &corners, qreal radius)
{
    // For each corner, `in` lies on the edge back to the previous corner and `out` on the edge to
    // the next. A quadratic curve bent by the corner joins them, and the straight lines between
    // corners come from lineTo. closeSubpath joins the last `out` to the first `in`.
    QPainterPath path;
    const qsizetype count = corners.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF corner = corners[i];
        const QLineF back(corner, corners[(i + count - 1) % count]);
        const QLineF ahead(corner, corners[(i + 1) % count]);
        // The distance is `radius`, but at most half of the edge, so the roundings of two
        // neighbouring corners never cross. For the triangle's top corner the back edge is about
        // 0.985 long, so `in` sits about 0.10 of the way along it.
        const QPointF in = back.pointAt(std::min(0.5, radius / back.length()));
        const QPointF out = ahead.pointAt(std::min(0.5, radius / ahead.length()));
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
    // Half the shorter side as the radius gives fully round ends.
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
    // The bar and the dot are cut out of the filled triangle, so the mark shows whatever lies
    // beneath.
    return triangle.subtracted(mark);
}

// The outline of `path` drawn as a line `width` wide with round ends.
QPainterPath stroked(const QPainterPath &path, qreal width)
{
    // The stroker returns the area the line covers. simplified() merges overlapping pieces into
    // one outline, which keeps the later unions and subtractions whole.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

QPainterPath polyline(const QList<QPointF> &points)
{
    // value(0) gives the origin for an empty list instead of reading out of range.
    QPainterPath path(points.value(0));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath minus()
{
    return capsule({0.1, 0.44, 0.8, 0.12});
}

QPainterPath plus()
{
    // United rather than added, so the crossing is one region and not two overlapping fills.
    return minus().united(capsule({0.44, 0.1, 0.12, 0.8}));
}

QPainterPath checkmark()
{
    return stroked(polyline({{0.14, 0.54}, {0.4, 0.8}, {0.86, 0.22}}), 0.16);
}

// Two sheets, the front one over the back one's corner.
QPainterPath docOnDoc()
{
    QPainterPath back;
    back.addRoundedRect(QRectF(0.12, 0.06, 0.54, 0.66), 0.1, 0.1);
    QPainterPath front;
    front.addRoundedRect(QRectF(0.34, 0.28, 0.54, 0.66), 0.1, 0.1);
    QPainterPath room;
    room.addRoundedRect(QRectF(0.26, 0.2, 0.7, 0.82), 0.14, 0.14);
    // The room is larger than the front sheet's stroke on each side: the stroke spans x 0.30 to
    // 0.92, and the room spans 0.26 to 0.96. Cutting the room from the back sheet leaves a 0.04
    // gap around the front sheet.
    return stroked(back, 0.08).subtracted(room).united(stroked(front, 0.08));
}

QPainterPath xmarkCircleFill()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 1, 1));
    QPainterPath cross = polyline({{0.34, 0.34}, {0.66, 0.66}});
    cross.addPath(polyline({{0.66, 0.34}, {0.34, 0.66}}));
    // The two strokes are cut out of the disc, so the cross is a hole and not ink.
    return disc.subtracted(stroked(cross, 0.1));
}

QPainterPath checkmarkCircleFill()
{
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 1, 1));
    return disc.subtracted(stroked(polyline({{0.28, 0.52}, {0.44, 0.68}, {0.72, 0.34}}), 0.1));
}

QPainterPath chevronUpChevronDown()
{
    // Both chevrons are subpaths of one path, so a single stroke draws them.
    QPainterPath chevrons = polyline({{0.26, 0.4}, {0.5, 0.14}, {0.74, 0.4}});
    chevrons.addPath(polyline({{0.26, 0.6}, {0.5, 0.86}, {0.74, 0.6}}));
    return stroked(chevrons, 0.14);
}

QPainterPath lockFill()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0.16, 0.44, 0.68, 0.5), 0.1, 0.1);
    QPainterPath shackle(QPointF(0.3, 0.46));
    shackle.lineTo(0.3, 0.3);
    // The arc starts on the left of its rect at (0.3, 0.3) and sweeps -180 degrees over the top
    // (0.5, 0.1) to (0.7, 0.3). The shackle's legs end at y 0.46, inside the body, which starts at
    // 0.44, so the union joins the two.
    shackle.arcTo(QRectF(0.3, 0.1, 0.4, 0.4), 180, -180);
    shackle.lineTo(0.7, 0.46);
    return body.united(stroked(shackle, 0.1));
}

QPainterPath folder()
{
    QPainterPath outline = roundedPolygon({{0.06, 0.16}, {0.38, 0.16}, {0.47, 0.26}, {0.94, 0.26}, {0.94, 0.84},
                                           {0.06, 0.84}},
                                          0.06);
    // The flap line is added to the outline's path so one stroke draws both.
    outline.addPath(polyline({{0.06, 0.36}, {0.94, 0.36}}));
    return stroked(outline, 0.08);
}

QPainterPath globe()
{
    QPainterPath lines;
    // An outer circle, a narrow ellipse as the meridian, and three parallels, all stroked
    // together.
    lines.addEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
    lines.addEllipse(QRectF(0.3, 0.06, 0.4, 0.88));
    lines.addPath(polyline({{0.06, 0.5}, {0.94, 0.5}}));
    lines.addPath(polyline({{0.14, 0.28}, {0.86, 0.28}}));
    lines.addPath(polyline({{0.14, 0.72}, {0.86, 0.72}}));
    return stroked(lines, 0.07);
}

QPainterPath keyFill()
{
    QPainterPath head;
    head.addEllipse(QPointF(0.33, 0.33), 0.28, 0.28);
    const QPainterPath shaft = stroked(polyline({{0.45, 0.45}, {0.88, 0.88}}), 0.2);
    const QPainterPath tooth = stroked(polyline({{0.7, 0.7}, {0.86, 0.54}}), 0.18);
    QPainterPath hole;
    hole.addEllipse(QPointF(0.27, 0.27), 0.08, 0.08);
    // The hole is subtracted last so it cuts through the head after head, shaft and tooth are
    // merged.
    return head.united(shaft).united(tooth).subtracted(hole);
}

QPainterPath arrowUturnBackward()
{
    QPainterPath turn(QPointF(0.16, 0.36));
    turn.lineTo(0.6, 0.36);
    // lineTo stops at (0.6, 0.36) and arcTo adds the short line to the arc's start at (0.62,
    // 0.36). The arc then sweeps clockwise on screen through (0.84, 0.58) down to (0.62, 0.8).
    turn.arcTo(QRectF(0.4, 0.36, 0.44, 0.44), 90, -180);
    turn.lineTo(0.44, 0.8);
    QPainterPath head = polyline({{0.36, 0.16}, {0.16, 0.36}, {0.36, 0.56}});
    turn.addPath(head);
    return stroked(turn, 0.11);
}

QPainterPath magnifyingGlass()
{
    QPainterPath lens;
    lens.addEllipse(QRectF(0.1, 0.1, 0.56, 0.56));
    lens.addPath(polyline({{0.59, 0.59}, {0.88, 0.88}}));
    return stroked(lens, 0.11);
}

QPainterPath chevronRight()
{
    return stroked(polyline({{0.36, 0.14}, {0.68, 0.5}, {0.36, 0.86}}), 0.14);
}

QPainterPath arrowRight()
{
    QPainterPath arrow = stroked(polyline({{0.14, 0.5}, {0.84, 0.5}}), 0.12);
    arrow.addPath(stroked(polyline({{0.54, 0.2}, {0.84, 0.5}, {0.54, 0.8}}), 0.12));
    // The shaft and the head are stroked apart and overlap at (0.84, 0.5); simplified() merges
    // them into one outline.
    return arrow.simplified();
}

QPainterPath ellipsis()
{
    QPainterPath dots;
    for (const qreal x : {0.18, 0.5, 0.82})
        dots.addEllipse(QPointF(x, 0.5), 0.085, 0.085);
    return dots;
}

using Outline = QPainterPath (*)();

const QHash<QString, Outline> &outlines()
{
    // Function-local static, so the table is built once on first use.
    static const QHash<QString, Outline> table{
        {QStringLiteral("exclamationmark.triangle.fill"), warningTriangle},
        {QStringLiteral("minus"), minus},
        {QStringLiteral("plus"), plus},
        {QStringLiteral("checkmark"), checkmark},
        {QStringLiteral("doc.on.doc"), docOnDoc},
        {QStringLiteral("xmark.circle.fill"), xmarkCircleFill},
        {QStringLiteral("checkmark.circle.fill"), checkmarkCircleFill},
        {QStringLiteral("chevron.up.chevron.down"), chevronUpChevronDown},
        {QStringLiteral("lock.fill"), lockFill},
        {QStringLiteral("folder"), folder},
        {QStringLiteral("globe"), globe},
        {QStringLiteral("key.fill"), keyFill},
        {QStringLiteral("arrow.uturn.backward"), arrowUturnBackward},
        {QStringLiteral("magnifyingglass"), magnifyingGlass},
        {QStringLiteral("chevron.right"), chevronRight},
        {QStringLiteral("ellipsis"), ellipsis},
        {QStringLiteral("arrow.right"), arrowRight},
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
    // value() gives a null function pointer for an unknown name.
    const Outline outline = outlines().value(name);
    if (!outline)
        return {};
    // For a box 0,0,40,20 the side is 20, the shift is (10, 0) and the scale is 20, so the symbol
    // fills x 10 to 30, y 0 to 20.
    const qreal side = std::min(box.width(), box.height());
    QTransform transform;
    transform.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    transform.scale(side, side);
    // Built anew on every call; nothing is cached.
    return transform.map(outline());
}

void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color)
{
    const QPainterPath outline = path(name, box);
    // An unknown name gives an empty path and leaves the painter untouched.
    if (outline.isEmpty())
        return;
    // save/restore keeps the caller's render hints as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, color);
    painter.restore();
}

} // namespace HarbrixUI::Symbol
