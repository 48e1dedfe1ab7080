/*
 * Two small looping views built on LoopLayerView: a disc whose opacity pulses and a symbol whose
 * scale and opacity pulse. Each passes an autoreversing ease-in-out Loop to the base class, fixes
 * its own size, and sets a draw closure that resolves its colour against the view each time it
 * paints.
 */
#include "HarbrixUI/motion/PulseDot.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Symbol.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

// Autoreversing: one pass of `seconds` runs from `from` to `to`, and the next pass runs back.
Loop pulse(QList<Loop::Track> tracks, double seconds)
{
    Loop loop;
    loop.tracks = std::move(tracks);
    loop.duration = seconds;
    loop.autoreverses = true;
    loop.curve = TimingCurve::easeInOut();
    return loop;
}

QRectF centred(const QRectF &box, qreal side)
{
    return {box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)};
}

} // namespace

PulseDot::PulseDot(qreal size, QWidget *parent)
    : LoopLayerView(pulse({{Loop::Property::opacity, 1, 0.35}}, 0.9), parent)
{
    // Rounded up to whole pixels: a size of 7.5 gives an 8 by 8 view.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setDraw([](QPainter &painter, const LoopLayerView &view) {
        const QRectF box(view.rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(accentOf(&view).top.resolve(&view));
        // The disc's diameter is the view's shorter side, centred, so it stays round.
        painter.drawEllipse(centred(box, std::min(box.width(), box.height())));
    });
}

PulseGlyph::PulseGlyph(const QString &symbol, qreal size, const DynamicColor &color, QWidget *parent)
    : LoopLayerView(pulse({{Loop::Property::scale, 0.94, 1.08}, {Loop::Property::opacity, 0.75, 1}}, 1.1), parent)
{
    // Room for the swell: a size of 10 gives a 14 by 14 view.
    const int side = int(std::ceil(1.4 * size));
    setFixedSize(side, side);
    // The symbol, size and colour are captured by value, so the closure keeps them after the
    // constructor returns.
    setDraw([symbol, size, color](QPainter &painter, const LoopLayerView &view) {
        Symbol::paint(painter, symbol, centred(view.rect(), size), color.resolve(&view));
    });
}

} // namespace HarbrixUI
