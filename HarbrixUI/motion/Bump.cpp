/*
 * Pops a widget's scale up to a peak and back with one Transition, writing each value into the
 * widget's Modifiers under this object's key. The finish of the rise starts the fall.
 */
#include "HarbrixUI/motion/Bump.h"

#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QWidget>

namespace HarbrixUI {

namespace {

constexpr double riseSeconds = 0.1;
constexpr double fallSeconds = 0.25;

} // namespace

Bump::Bump(QWidget *widget, qreal peak)
    : QObject(widget)
    , m_widget(widget)
    , m_peak(peak)
    , m_scale(new Transition(widget, 1))
{
    connect(m_scale, &Transition::valueChanged, this, &Bump::apply);
    connect(m_scale, &Transition::finished, this, [this] {
        // Only the end of a rise starts the fall. The fall's own finish finds the flag false and
        // stops here.
        if (!m_rising)
            return;
        m_rising = false;
        m_scale->animateTo(1, Motion::pop().retimed(fallSeconds));
    });
}

void Bump::trigger()
{
    if (ReduceMotion::of(m_widget).value())
        return;
    m_rising = true;
    m_scale->animateTo(m_peak, Motion::pop().retimed(riseSeconds));
}

qreal Bump::scale() const
{
    return m_scale->value();
}

void Bump::apply()
{
    Modifiers::Part part;
    part.scaleX = part.scaleY = m_scale->value();
    Modifiers::of(m_widget)->set(this, part);
}

Bump *bump(QWidget *widget, qreal scale)
{
    return new Bump(widget, scale);
}

} // namespace HarbrixUI
