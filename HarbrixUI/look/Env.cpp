/*
 * Environment values live in an Env child object of the widget that sets them, in a hash keyed by
 * the EnvKey's address. A lookup walks up the parent chain to the nearest Env that holds the key.
 * Changes are pushed by sending a registered custom event to a widget and each of its descendants,
 * and by scheduling their repaints.
 */
#include "HarbrixUI/look/Env.h"

#include <QApplication>
#include <QWidget>

namespace HarbrixUI {

namespace {

const EnvKey<bool> offscreenKey{[] { return false; }};

} // namespace

Env::Env(QWidget *owner)
    : QObject(owner)
{}

QEvent::Type Env::changeEvent()
{
    // Registered once, on the first call, so every caller compares against the same event type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void Env::changed(QWidget *root)
{
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        QEvent event(changeEvent());
        QCoreApplication::sendEvent(widget, &event);
        widget->update();
    }
}

void Env::changedEverywhere()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Child windows are reached through their parents.
        if (!window->parentWidget())
            changed(window);
    }
}

const std::any *Env::find(const QWidget *widget, const void *key)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const Env *env = carried(widget)) {
            const auto it = env->m_values.constFind(key);
            if (it != env->m_values.cend())
                return &*it;
        }
    }
    return nullptr;
}

Env *Env::carried(const QWidget *widget)
{
    // Only a direct child counts, so an Env belonging to a descendant is never taken for this
    // widget's own.
    return widget->findChild<Env *>(QString(), Qt::FindDirectChildrenOnly);
}

Env *Env::attach(QWidget *widget)
{
    if (Env *env = carried(widget))
        return env;
    return new Env(widget);
}

bool isOffscreen(const QWidget *widget)
{
    return Env::value(widget, offscreenKey);
}

void setOffscreen(QWidget *widget, bool offscreen)
{
    Env::set(widget, offscreenKey, offscreen);
}

} // namespace HarbrixUI
