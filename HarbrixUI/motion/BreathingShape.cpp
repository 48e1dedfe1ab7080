/*
 * Fills a caller's shape with a colour at each paint and gives the base view a breathing loop that
 * lifts it and dims it; each new play value sets that loop again, and the stop time goes to the
 * base view.
 */
#include "HarbrixUI/motion/BreathingShape.h"

#include <QPainter>
#include <QPainterPath>

namespace HarbrixUI {

namespace {

Loop breathing()
{
    Loop loop;
    loop.tracks = {{Loop::Property::translationY, 0, 2}, {Loop::Property::opacity, 1, 0.7}};
    loop.duration = 3;
    loop.autoreverses = true;
    loop.curve = TimingCurve::easeInOut();
    loop.framesPerSecond = 30;
    return loop;
}

} // namespace

BreathingShape::BreathingShape(Shape shape, const DynamicColor &color, int play, double stopsAfter, QWidget *parent)
    : LoopLayerView(std::nullopt, parent)
{
    setStopsAfter(stopsAfter);
    setPlay(play);
    setDraw([shape = std::move(shape), color](QPainter &painter, const LoopLayerView &view) {
        painter.fillPath(shape(view.rect()), color.resolve(&view));
    });
}

void BreathingShape::setPlay(int play)
{
    // m_played starts empty, so the constructor's first call always sets the loop.
    if (m_played == play)
        return;
    m_played = play;
    setLoop(breathing());
}

} // namespace HarbrixUI
