/*
 * Connects kit controls to Qt's accessibility. A factory that is installed once is asked about
 * each object. It answers only for widgets that also inherit AccessibleControl, giving them an
 * interface that reads role, name, value, states, children and actions from the control's virtual
 * methods. Numbers set by assistive tools, adjustments and extra actions are passed back to the
 * control. For any other object the factory returns nullptr, and Qt's other interfaces take over.
 */
#include "HarbrixUI/look/AccessibleControl.h"

#include "HarbrixUI/look/ObjectKind.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace HarbrixUI {

namespace {

class ControlInterface final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    ControlInterface(QWidget *widget, const AccessibleControl *control)
        : QAccessibleWidget(widget, control->accessibleRole())
        , m_control(control)
    {}

    // The value interface is offered only while accessibleNumber returns a value. A control that
    // returns nullopt therefore shows no value interface at all, not a range of zeros.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && m_control->accessibleNumber())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return number().value; }
    QVariant maximumValue() const override { return number().maximum; }
    QVariant minimumValue() const override { return number().minimum; }
    QVariant minimumStepSize() const override { return number().step; }

    // Input that does not convert to a number is ignored, and so is input sent to a disabled
    // widget. The const_cast is there because the interface holds the control through a const
    // pointer.
    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double wanted = value.toDouble(&isNumber);
        if (isNumber && widget()->isEnabled())
            const_cast<AccessibleControl *>(m_control)->setAccessibleNumber(wanted);
    }

    // The description falls back to Qt's own text when the control gives no hint. Every other kind
    // of text besides name and value also comes from Qt.
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return name();
        case QAccessible::Value: return m_control->accessibleValue();
        case QAccessible::Description: {
            const QString hint = m_control->accessibleHint();
            return hint.isEmpty() ? QAccessibleWidget::text(kind) : hint;
        }
        default: return QAccessibleWidget::text(kind);
        }
    }

    // The button's checkable, checked and down states are filled in first, then the control may
    // add or overwrite states through addAccessibleState.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QAbstractButton *button = this->button()) {
            state.checkable = button->isCheckable();
            state.checked = button->isChecked();
            state.pressed = button->isDown();
        }
        m_control->addAccessibleState(state);
        return state;
    }

    // The child count and child() are hidden together, so a tool never gets a count above zero and
    // then a null child for a valid index.
    int childCount() const override
    {
        return m_control->hidesAccessibleChildren() ? 0 : QAccessibleWidget::childCount();
    }

    QAccessibleInterface *child(int index) const override
    {
        return m_control->hidesAccessibleChildren() ? nullptr : QAccessibleWidget::child(index);
    }

    // For example, an enabled adjustable control with the extra action "Show" lists increase,
    // decrease, Show. An enabled checkable button lists toggle then its extras, and a plain one
    // lists press. A disabled widget gets Qt's own actions only, with no extras.
    QStringList actionNames() const override
    {
        const QStringList extra = widget()->isEnabled() ? m_control->accessibleExtraActions() : QStringList();
        if (m_control->isAccessibleAdjustable() && widget()->isEnabled())
            return QStringList{increaseAction(), decreaseAction()} + extra;
        if (!button() || !widget()->isEnabled())
            return QAccessibleWidget::actionNames() + extra;
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()} + extra;
    }

    // Actions are matched in a fixed order: the control's extra actions first, then increase or
    // decrease on an adjustable control, then press or toggle on a button, and Qt's own handling
    // last. An extra action that shares a name with increase therefore runs as the extra action.
    // Each branch checks that the widget is enabled.
    void doAction(const QString &action) override
    {
        if (widget()->isEnabled() && m_control->accessibleExtraActions().contains(action)) {
            const_cast<AccessibleControl *>(m_control)->accessibleExtraAction(action);
            return;
        }
        if (m_control->isAccessibleAdjustable() && widget()->isEnabled()
            && (action == increaseAction() || action == decreaseAction())) {
            const_cast<AccessibleControl *>(m_control)->accessibleAdjust(action == increaseAction() ? 1 : -1);
            return;
        }
        if (QAbstractButton *target = const_cast<QAbstractButton *>(button());
            target && target->isEnabled() && (action == toggleAction() || action == pressAction())) {
            target->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // A control without a number reads as all zeros, although interface_cast never offers the
    // value interface in that case.
    AccessibleControl::Number number() const { return m_control->accessibleNumber().value_or(AccessibleControl::Number{}); }

    const QAbstractButton *button() const { return qobject_cast<const QAbstractButton *>(widget()); }

    // The name is taken from the first non-empty source: the widget's accessibleName, then the
    // control's label, then a button's text. A widget that is not a button and has neither of the
    // first two gets an empty name.
    QString name() const
    {
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (const QString label = m_control->accessibleLabel(); !label.isEmpty())
            return label;
        if (const QAbstractButton *button = this->button())
            return button->text();
        return {};
    }

    const AccessibleControl *m_control;
};

// Asked about every object that wants an interface, the web engine's own
// among them; only widgets, ours or Qt's, are cast.
QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    QWidget *widget = asWidget(object);
    if (!widget)
        return nullptr;
    // A dynamic_cast is needed here because AccessibleControl is not a QObject, so qobject_cast
    // cannot reach it. A widget that does not inherit it gets nullptr, which leaves it to Qt's own
    // interfaces.
    const auto *control = dynamic_cast<const AccessibleControl *>(widget);
    if (!control)
        return nullptr;
    return new ControlInterface(widget, control);
}

} // namespace

// The factory is installed once however many times this is called: a function-local static is
// initialised only on the first call, and C++ makes that first call safe across threads. Every kit
// control calls this when it is made, so repeated calls are the normal case.
void AccessibleControl::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace HarbrixUI
