/*
 * Draws the card look through two Modifiers parts on the content widget. The behind part paints a
 * shadow and the translucent fill; the over part strokes a one-point rim gradient. Card is a
 * QObject child of its content, so it lives as long as that widget. card() reuses an existing
 * direct child instead of stacking a second one. cardShadowRoom rounds the shadow's reach up to
 * whole points.
 */
#include "HarbrixUI/windows/Card.h"

#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal shadowRadius = 10;
constexpr QPointF shadowOffset(0, 3);

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

Card::Card(QWidget *content, qreal radius)
    : QObject(content)
    , m_content(content)
    , m_radius(radius)
{
    apply();
}

void Card::apply()
{
    Modifiers::Part part;
    // The reach tells Modifiers how far painting spills past the rect. It uses the same radius and
    // offset as the painted shadow, and the colour does not affect it.
    part.reach = Shadow{Qt::black, shadowRadius, shadowOffset}.reach();
    part.behind = [this](QPainter &painter, const QRectF &rect) {
        // Appearance and colours are resolved at each paint, so the card follows appearance
        // changes.
        const Appearance appearance = appearanceOf(m_content);
        const QPainterPath shape = roundedRect(rect, m_radius);
        const QColor fill = Surface::card().resolve(appearance);
        // The card's shadow falls from its translucent fill, so it is as
        // faint as the fill is.
        QColor shade = Surface::shadow().resolve(appearance);
        // Example: a shadow alpha of 0.4 under a fill alpha of 0.5 gives 0.2.
        shade.setAlphaF(shade.alphaF() * fill.alphaF());
        Shadow{shade, shadowRadius, shadowOffset}.paint(painter, shape);
        painter.fillPath(shape, fill);
    };
    part.over = [this](QPainter &painter, const QRectF &rect) {
        const Appearance appearance = appearanceOf(m_content);
        QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
        rim.setColorAt(0, Surface::cardHighlight().resolve(appearance));
        rim.setColorAt(1, Surface::cardStroke().resolve(appearance));
        // Insetting half a point and shrinking the radius by the same amount keeps the one-point
        // pen inside the card's edge.
        painter.strokePath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5), QPen(rim, 1));
    };
    // The part is keyed by this Card; card() calls apply again on the same key to change the
    // radius.
    Modifiers::of(m_content)->set(this, part);
}

Card *card(QWidget *content, qreal radius)
{
    // Only direct children are searched, so a card on a nested child widget is not reused.
    if (auto *existing = content->findChild<Card *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->m_radius = radius;
        existing->apply();
        return existing;
    }
    return new Card(content, radius);
}

QMargins cardShadowRoom()
{
    const QMarginsF reach = Shadow{Qt::black, shadowRadius, shadowOffset}.reach();
    // Rounding up keeps the room at least the reach; for example, 12.4 becomes 13.
    return {int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
            int(std::ceil(reach.bottom()))};
}

} // namespace HarbrixUI
