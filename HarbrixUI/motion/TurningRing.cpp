/*
 * Draws a dashed ring and turns it through one full rotation every 2.4 s as a LoopLayerView loop.
 * The same static paintRing draws the ring both inside the view and for callers that need a still
 * ring.
 */
#include "HarbrixUI/motion/TurningRing.h"

#include "HarbrixUI/look/Accent.h"

#include <QPainter>

#include <numbers>

namespace HarbrixUI {

namespace {

constexpr double turnSeconds = 2.4;

Loop turning()
{
    Loop loop;
    loop.tracks = {{Loop::Property::rotation, 0, 2 * std::numbers::pi}};
    loop.duration = turnSeconds;
    return loop;
}

} // namespace

TurningRing::TurningRing(const std::optional<DynamicColor> &color, qreal line, double turnsFor, QWidget *parent)
    : LoopLayerView(std::nullopt, parent)
{
    // The turning stops after `turnsFor` seconds, and the loop then rests.
    setStopsAfter(turnsFor);
    setLoop(turning());
    setColor(color, line);
}

void TurningRing::setColor(const std::optional<DynamicColor> &color, qreal line)
{
    m_color = color;
    m_line = line;
    // The lambda reads m_color and the accent when it paints, so a later accent change shows at
    // the next paint.
    setDraw([this](QPainter &painter, const LoopLayerView &view) {
        const DynamicColor color = m_color.value_or(accentOf(&view).ink);
        paintRing(painter, view.rect(), color.resolve(&view), m_line);
    });
}

void TurningRing::paintRing(QPainter &painter, const QRectF &bounds, const QColor &color, qreal line)
{
    const qreal side = std::min(bounds.width(), bounds.height());
    // The ring is inset by half the line so the stroke stays inside the bounds, and it is centred
    // in bounds that are not square.
    const QRectF ring(bounds.x() + line / 2 + (bounds.width() - side) / 2,
                      bounds.y() + line / 2 + (bounds.height() - side) / 2, side - line, side - line);
    const qreal dash = (side - line) * std::numbers::pi / 20;
    QPen pen(color, line);
    pen.setCapStyle(Qt::RoundCap);
    // Qt counts dashes in line widths.
    pen.setDashPattern({dash / line, dash / line});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
}

} // namespace HarbrixUI
