/*
 * Makes a widget rise under the pointer: it watches the widget's enter and leave events and
 * animates a Transition between 0 and 1 with the press preset. Each step of that Transition
 * re-applies one Modifiers part. The part holds a white sheen painted over the widget and, unless
 * motion is reduced, a scale and a shadow, all in proportion to the lift. An environment change
 * also re-applies the part, so a reduced-motion switch takes effect without waiting for the
 * pointer.
 */
#include "HarbrixUI/motion/HoverLift.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace HarbrixUI {

namespace {

constexpr qreal sheenOpacity = 0.05;
constexpr qreal liftedScale = 1.02;
constexpr qreal shadowOpacity = 0.18;
constexpr qreal shadowRadius = 10;
constexpr qreal shadowDrop = 4;

} // namespace

// Parented to the widget, so it is destroyed with it; Modifiers then drops its part through the
// destroyed hook.
HoverLift::HoverLift(QWidget *widget, qreal radius)
    : QObject(widget)
    , m_widget(widget)
    , m_radius(radius)
    , m_lift(new Transition(widget))
{
    connect(m_lift, &Transition::valueChanged, this, &HoverLift::apply);
    widget->installEventFilter(this);
    // Registers the part at once with the Transition's current value, before any hover.
    apply();
}

qreal HoverLift::lift() const
{
    return m_lift->value();
}

bool HoverLift::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Enter: setHovering(true); break;
        case QEvent::Leave: setHovering(false); break;
        default:
            if (event->type() == Env::changeEvent())
                apply();
            break;
        }
    }
    // Never consumes the event, so the widget still gets its own enter, leave and change events.
    return false;
}

void HoverLift::setHovering(bool hovering)
{
    // A repeated enter or leave does not restart a running animation.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_lift->animateTo(hovering ? 1 : 0, Motion::press());
}

void HoverLift::apply()
{
    const qreal lift = m_lift->value();
    Modifiers::Part part;
    // Reads the Transition when painting, not the captured lift, so the sheen follows the latest
    // value.
    part.over = [this](QPainter &painter, const QRectF &rect) {
        QPainterPath sheen;
        sheen.addRoundedRect(rect, m_radius, m_radius);
        painter.fillPath(sheen, QColor::fromRgbF(1, 1, 1, float(sheenOpacity * m_lift->value())));
    };
    if (!ReduceMotion::of(m_widget).value() && lift > 0) {
        // At lift 0.5 the scale is 1.01, and the shadow has 0.09 opacity, radius 5 and drops 2.
        part.scaleX = part.scaleY = 1 + (liftedScale - 1) * lift;
        part.shadow = Shadow{QColor::fromRgbF(0, 0, 0, float(shadowOpacity * lift)), shadowRadius * lift,
                             QPointF(0, shadowDrop * lift)};
    }
    Modifiers::of(m_widget)->set(this, part);
}

HoverLift *hoverLift(QWidget *widget, qreal radius)
{
    return new HoverLift(widget, radius);
}

} // namespace HarbrixUI
