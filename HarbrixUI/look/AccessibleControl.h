#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <optional>

namespace HarbrixUI {

// What a kit control tells assistive technologies. A widget that inherits
// this is described by the kit's accessible interface: the role below, its
// accessible name (else the label below, else a button's text), the value
// below, and for buttons the checked and pressed states and a press or
// toggle action. A control with a number in a range also gives it as a
// number (QAccessibleValueInterface). Call installAccessibility() once before the first query;
// every kit control does so when it is made.
class AccessibleControl
{
public:
    virtual ~AccessibleControl() = default;

    [[nodiscard]] virtual QAccessible::Role accessibleRole() const = 0;
    [[nodiscard]] virtual QString accessibleLabel() const { return {}; }
    [[nodiscard]] virtual QString accessibleValue() const { return {}; }
    // Further states, such as selected.
    virtual void addAccessibleState(QAccessible::State &state) const { Q_UNUSED(state); }
    // An adjustable control answers the increase and decrease actions:
    // `direction` is 1 for increase, -1 for decrease.
    [[nodiscard]] virtual bool isAccessibleAdjustable() const { return false; }
    virtual void accessibleAdjust(int direction) { Q_UNUSED(direction); }
    // The number a control holds in its range, when it holds one.
    struct Number
    {
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 0; // 0: any value in between
    };
    [[nodiscard]] virtual std::optional<Number> accessibleNumber() const { return std::nullopt; }
    // Assistive technologies set the number; a control that only shows one ignores it.
    virtual void setAccessibleNumber(double value) { Q_UNUSED(value); }
    // What using the control does, read after its name and value.
    [[nodiscard]] virtual QString accessibleHint() const { return {}; }
    // Named actions beyond pressing or adjusting, and running one of them.
    [[nodiscard]] virtual QStringList accessibleExtraActions() const { return {}; }
    virtual void accessibleExtraAction(const QString &name) { Q_UNUSED(name); }
    // A control that speaks for its children as one element hides them.
    [[nodiscard]] virtual bool hidesAccessibleChildren() const { return false; }

    static void installAccessibility();
};

} // namespace HarbrixUI
