#pragma once

#include <QObject>

namespace HarbrixUI {

class BindingSignals : public QObject
{
    Q_OBJECT

signals:
    // Every write, also of the value already held.
    void changed();
};

// A value its caller owns and a kit piece reads and writes: the caller's side
// of a two-way binding. Pieces follow changed().
template<typename T>
class Binding final : public BindingSignals
{
public:
    explicit Binding(T value = {}, QObject *parent = nullptr)
        : m_value(std::move(value))
    {
        setParent(parent);
    }

    [[nodiscard]] const T &value() const { return m_value; }
    void set(T value)
    {
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};

} // namespace HarbrixUI
