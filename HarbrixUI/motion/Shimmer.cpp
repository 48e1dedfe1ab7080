#include "HarbrixUI/motion/Shimmer.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>

namespace HarbrixUI {

namespace {

constexpr double sweepSeconds = 0.45;
// The band's three stops at rest beyond the right edge, and where a glint
// starts them, left of the left edge.
constexpr double restStops[3] = {1, 1.15, 1.3};
constexpr double startStops[3] = {-0.3, -0.15, 0};

double stop(int index, double progress)
{
    return startStops[index] + (restStops[index] - startStops[index]) * progress;
}

} // namespace

Shimmer::Shimmer(const QVariant &trigger, QWidget *parent)
    : QWidget(parent)
    , m_last(trigger)
    , m_progress(new Transition(this, 1))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shimmer::setTrigger(const QVariant &trigger)
{
    if (trigger == m_last)
        return;
    m_last = trigger;
    sweep();
}

void Shimmer::sweep()
{
    if (ReduceMotion::of(this).value())
        return;
    m_progress->animateTo(0, std::nullopt);
    m_progress->animateTo(1, Animation::timing(sweepSeconds, TimingCurve::easeInOut()));
}

double Shimmer::bandStart() const
{
    return stop(0, m_progress->value());
}

bool Shimmer::isSweeping() const
{
    return m_progress->isRunning();
}

void Shimmer::paintEvent(QPaintEvent *)
{
    const double progress = m_progress->value();
    if (isOffscreen(this) || stop(0, progress) >= 1)
        return;
    const double stops[3] = {stop(0, progress), stop(1, progress), stop(2, progress)};
    // White whose opacity rises to 0.35 at the middle stop and falls again;
    // stops outside the view are cut at its edges.
    const auto colorAt = [&](double at) {
        double share = 0;
        if (at > stops[0] && at < stops[2])
            share = at < stops[1] ? (at - stops[0]) / (stops[1] - stops[0]) : (stops[2] - at) / (stops[2] - stops[1]);
        QColor white(255, 255, 255);
        white.setAlphaF(float(0.35 * share));
        return white;
    };
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, colorAt(0));
    for (const double at : stops) {
        if (at > 0 && at < 1)
            band.setColorAt(at, colorAt(at));
    }
    band.setColorAt(1, colorAt(1));
    QPainter(this).fillRect(rect(), band);
}

} // namespace HarbrixUI
