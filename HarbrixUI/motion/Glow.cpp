/*
 * Attaches a coloured glow shadow to a widget through its Modifiers, keyed by this object. The
 * colour is resolved again each time the widget receives the Env change event.
 */
#include "HarbrixUI/motion/Glow.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QWidget>

namespace HarbrixUI {

Glow::Glow(QWidget *widget, const DynamicColor &color, Strength strength)
    : QObject(widget)
    , m_widget(widget)
    , m_color(color)
    , m_strength(strength)
{
    widget->installEventFilter(this);
    apply();
}

void Glow::apply()
{
    const QColor color = m_color.resolve(m_widget);
    Modifiers::Part part;
    part.shadow = m_strength == Strength::full ? Shadow::glow(color) : Shadow::glowSoft(color);
    Modifiers::of(m_widget)->set(this, part);
}

bool Glow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == Env::changeEvent())
        apply();
    // Returning false lets the widget and other filters still see every event.
    return false;
}

Glow *glow(QWidget *widget, const DynamicColor &color)
{
    return new Glow(widget, color, Glow::Strength::full);
}

Glow *glowSoft(QWidget *widget, const DynamicColor &color)
{
    return new Glow(widget, color, Glow::Strength::soft);
}

} // namespace HarbrixUI
