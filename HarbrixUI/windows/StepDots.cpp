/*
 * Draws step dots whose widths and accent fills cross-fade between the old and the new step.
 * setCurrent records the previous step and runs a Transition from 0 to 1; width() and paintEvent
 * both read its value, widening the new dot toward currentWidth while narrowing the previous one.
 * With reduced motion the value goes straight to 1.
 */
#include "HarbrixUI/windows/StepDots.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

// The dots' own spring: a little slower than the snappy one.
constexpr HarbrixKit::MotionSpec::Spring dotSpring{0.4, 0.8};

} // namespace

StepDots::StepDots(int count, int current, QWidget *parent)
    : QWidget(parent)
    , m_count(std::max(0, count))
    , m_current(current)
    , m_previous(current)
    , m_move(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StepDots::setCurrent(int current)
{
    if (current == m_current)
        return;
    m_previous = m_current;
    m_current = current;
    // Setting 0 first makes every change start from the new dot unlit and the old one fully lit,
    // even while an earlier move is running.
    m_move->animateTo(0, std::nullopt);
    if (ReduceMotion::of(this).value())
        m_move->animateTo(1, std::nullopt);
    else
        m_move->animateTo(1, Motion::animation(dotSpring));
    update();
}

qreal StepDots::width(int index) const
{
    const qreal t = m_move->value();
    qreal lit = 0;
    // lit runs from 0 to 1, so at t = 0.5 both the old and the new dot are 7 + 15 * 0.5 = 14.5
    // wide.
    if (index == m_current)
        lit = t;
    else if (index == m_previous)
        lit = 1 - t;
    return dotWidth + (currentWidth - dotWidth) * lit;
}

QList<QRectF> StepDots::dots() const
{
    QList<QRectF> rects;
    qreal x = 0;
    for (int index = 0; index < m_count; ++index) {
        // Widths are floored at zero in case the transition value leaves 0..1.
        const qreal w = std::max(0.0, width(index));
        rects.append(QRectF(x, (height() - dotHeight) / 2, w, dotHeight));
        x += w + spacing;
    }
    return rects;
}

QSize StepDots::sizeHint() const
{
    if (m_count == 0)
        return {0, int(dotHeight)};
    // One wide dot and the rest narrow: five steps give 22 + 4 * (7 + 6) = 74.
    const qreal width = currentWidth + (m_count - 1) * (dotWidth + spacing);
    return QSizeF(width, dotHeight).toSize();
}

QString StepDots::accessibleLabel() const
{
    // Read one-based, so current 1 is step 2.
    return HarbrixKit::Copy::stepOf(m_current + 1, m_count);
}

void StepDots::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    const Accent accent = accentOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = dots();
    for (int index = 0; index < rects.size(); ++index) {
        const QRectF dot = rects.at(index);
        const QPainterPath shape = Shapes::capsule(dot);
        const QColor base = (index < m_current ? Ink::secondary() : Surface::controlPressed()).resolve(appearance);
        qreal lit = index == m_current ? m_move->value() : index == m_previous ? 1 - m_move->value() : 0;
        lit = std::clamp(lit, 0.0, 1.0);
        // A dot paints its base, then the accent at opacity lit; a fully lit dot skips the base.
        if (lit < 1)
            painter.fillPath(shape, base);
        if (lit > 0) {
            painter.setOpacity(lit);
            painter.fillPath(shape, accent.gradient(dot, appearance));
            painter.setOpacity(1);
        }
    }
}

} // namespace HarbrixUI
