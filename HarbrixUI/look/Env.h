#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>

#include <any>

class QWidget;

namespace HarbrixUI {

// One value of the environment: `fallback` gives it where no widget up the
// tree sets one. A key is identified by its address, so define each key once
// (an inline variable or a function-local static).
template<typename T>
struct EnvKey
{
    T (*fallback)();
};

// The kit's environment: values a widget sets for itself and its descendants.
// A widget reads a value from the nearest widget up its parent chain that sets
// it. Setting a value that differs from the one held sends changeEvent() to
// the widget and every descendant and repaints them.
class Env final : public QObject
{
    Q_OBJECT

public:
    template<typename T>
    [[nodiscard]] static T value(const QWidget *widget, const EnvKey<T> &key)
    {
        if (const std::any *held = find(widget, &key))
            return std::any_cast<const T &>(*held);
        return key.fallback();
    }

    template<typename T>
    static void set(QWidget *widget, const EnvKey<T> &key, const T &value)
    {
        Env *env = attach(widget);
        const auto it = env->m_values.constFind(&key);
        if (it != env->m_values.cend() && std::any_cast<const T &>(*it) == value)
            return;
        env->m_values.insert(&key, value);
        changed(widget);
    }

    template<typename T>
    static void reset(QWidget *widget, const EnvKey<T> &key)
    {
        Env *env = carried(widget);
        if (env && env->m_values.remove(&key))
            changed(widget);
    }

    // The event type sent to widgets whose environment changed.
    [[nodiscard]] static QEvent::Type changeEvent();

    // Sends changeEvent() to `root` and its descendants and repaints them.
    static void changed(QWidget *root);

    // The same for every window of the application, after a desktop change.
    static void changedEverywhere();

private:
    explicit Env(QWidget *owner);

    [[nodiscard]] static const std::any *find(const QWidget *widget, const void *key);
    [[nodiscard]] static Env *carried(const QWidget *widget);
    [[nodiscard]] static Env *attach(QWidget *widget);

    QHash<const void *, std::any> m_values;
};

// True when the widgets are drawn off screen rather than shown: they draw
// still and opaque, run no animation and announce nothing.
[[nodiscard]] bool isOffscreen(const QWidget *widget);
void setOffscreen(QWidget *widget, bool offscreen);

} // namespace HarbrixUI
