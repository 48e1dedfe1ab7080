/*
 * Draws one widget through a single graphics effect that combines parts from many owners. Each
 * owner sets or replaces its own part, and a part is dropped when its owner is destroyed. Every
 * change updates the effect's area and switches the effect off while no part changes anything.
 * When drawing, the parts' opacities and scales multiply and their offsets add. Later parts'
 * behind paintings go farthest back, then the shadows, then the widget's own picture, with the
 * over paintings last in order of attachment. A fade below 1 first composes everything onto an
 * off-screen canvas.
 */
#include "HarbrixUI/motion/Modifiers.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace HarbrixUI {

namespace {

// Reach alone does not count, because reach only makes room for paintings.
bool changesNothing(const Modifiers::Part &part)
{
    return !part.behind && !part.over && !part.shadow && part.opacity == 1 && part.offset.isNull()
        && part.scaleX == 1 && part.scaleY == 1;
}

} // namespace

Modifiers::Modifiers(QWidget *widget)
    : QGraphicsEffect(widget)
{}

Modifiers *Modifiers::of(QWidget *widget)
{
    // Any other effect the widget had is replaced by the new one.
    if (auto *modifiers = qobject_cast<Modifiers *>(widget->graphicsEffect()))
        return modifiers;
    auto *modifiers = new Modifiers(widget);
    widget->setGraphicsEffect(modifiers);
    return modifiers;
}

void Modifiers::set(const QObject *owner, const Part &part)
{
    for (auto &[who, held] : m_parts) {
        if (who == owner) {
            // Only a change to reach, offset or scale asks for the area to be recomputed; any
            // other change just repaints.
            const bool reachChanged = held.reach != part.reach || held.offset != part.offset
                || held.scaleX != part.scaleX || held.scaleY != part.scaleY;
            held = part;
            reachChanged ? updateBoundingRect() : update();
            followParts();
            return;
        }
    }
    m_parts.append({owner, part});
    // The widget owns the effect, so the widget's own part needs no removal hook.
    if (owner != parent())
        connect(owner, &QObject::destroyed, this, [this, owner] { remove(owner); });
    updateBoundingRect();
    followParts();
}

void Modifiers::remove(const QObject *owner)
{
    // An owner that holds no part changes nothing here.
    const auto removed = m_parts.removeIf([owner](const auto &entry) { return entry.first == owner; });
    if (removed) {
        updateBoundingRect();
        followParts();
    }
}

void Modifiers::followParts()
{
    // Drawing through the effect costs an off-screen picture of the widget
    // each time it paints; while no part changes anything it paints directly.
    setEnabled(!std::all_of(m_parts.cbegin(), m_parts.cend(),
                            [](const auto &entry) { return changesNothing(entry.second); }));
}

qreal Modifiers::opacity() const
{
    // Opacities multiply: parts at 0.5 and 0.8 give 0.4.
    qreal opacity = 1;
    for (const auto &[owner, part] : m_parts)
        opacity *= part.opacity;
    return opacity;
}

QPointF Modifiers::offset() const
{
    QPointF offset;
    for (const auto &[owner, part] : m_parts)
        offset += part.offset;
    return offset;
}

QSizeF Modifiers::scale() const
{
    // Scales multiply per axis: 1.02 and 1.1 give 1.122.
    QSizeF scale(1, 1);
    for (const auto &[owner, part] : m_parts)
        scale = {scale.width() * part.scaleX, scale.height() * part.scaleY};
    return scale;
}

QRectF Modifiers::boundingRectFor(const QRectF &rect) const
{
    QRectF area = rect;
    for (const auto &[owner, part] : m_parts) {
        // The area is the union of every part's reach and every shadow's reach around the rect.
        area |= rect.marginsAdded(part.reach);
        if (part.shadow)
            area |= rect.marginsAdded(part.shadow->reach());
    }
    const QSizeF s = scale();
    const QPointF centre = rect.center();
    QTransform transform;
    // The same transform as in compose: scale about the centre, then shift by the summed offset.
    transform.translate(centre.x() + offset().x(), centre.y() + offset().y());
    transform.scale(s.width(), s.height());
    transform.translate(-centre.x(), -centre.y());
    // Padded by one pixel on each side.
    return transform.mapRect(area).adjusted(-1, -1, 1, 1);
}

void Modifiers::draw(QPainter *painter)
{
    const QRectF rect = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal fade = opacity();
    // Qt draws the effect of a widget a layout squeezed to nothing, since the
    // effect's area is wider; its picture of the widget would be empty.
    if (fade <= 0 || rect.isEmpty())
        return;
    // Fully opaque: composed straight onto the target with no canvas.
    if (fade >= 1) {
        compose(*painter, rect);
        return;
    }
    // A fade applies to the widget as a whole, not to each thing it paints.
    const QRectF area = boundingRectFor(rect);
    // The canvas matches the device's pixel ratio, so it stays sharp on high-density screens.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap canvas((area.size() * ratio).toSize());
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter canvasPainter(&canvas);
    // Shifts the canvas origin so the area's top-left lands at the canvas's corner.
    canvasPainter.translate(-area.topLeft());
    compose(canvasPainter, rect);
    canvasPainter.end();
    painter->save();
    painter->setOpacity(painter->opacity() * fade);
    painter->drawPixmap(area.topLeft(), canvas);
    painter->restore();
}

void Modifiers::compose(QPainter &painter, const QRectF &rect)
{
    const QSizeF s = scale();
    const QPointF shift = offset();
    const bool moved = s != QSizeF(1, 1) || !shift.isNull();

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (moved) {
        const QPointF centre = rect.center();
        painter.translate(centre + shift);
        painter.scale(s.width(), s.height());
        painter.translate(-centre);
    }
    // Walked backwards, so a later part's behind painting sits beneath an earlier one's, which
    // keeps later parts wrapping earlier ones.
    for (auto it = m_parts.crbegin(); it != m_parts.crend(); ++it) {
        if (it->second.behind) {
            painter.save();
            it->second.behind(painter, rect);
            painter.restore();
        }
    }
    QPoint at;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &at, QGraphicsEffect::NoPad);
    for (auto it = m_parts.crbegin(); it != m_parts.crend(); ++it) {
        if (it->second.shadow)
            it->second.shadow->paint(painter, source.toImage(), at);
    }
    painter.drawPixmap(at, source);
    // Walked forwards, so the latest part's over painting lands on top.
    for (const auto &[owner, part] : std::as_const(m_parts)) {
        if (part.over) {
            painter.save();
            part.over(painter, rect);
            painter.restore();
        }
    }
    painter.restore();
}

} // namespace HarbrixUI
