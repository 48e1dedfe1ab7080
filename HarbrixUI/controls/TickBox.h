#pragma once

#include "HarbrixKit/models/TickState.h"
#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>

#include <optional>

namespace HarbrixUI {

class Transition;

// The kit's tick box: ticked, not ticked or some ticked. A click only
// reports itself through clicked(); the box shows another state when its
// owner sets one.
class TickBox final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal side = 17;

    // `label` names the box for assistive technologies; it is never drawn.
    TickBox(const std::optional<QString> &label, HarbrixKit::TickState state, QWidget *parent = nullptr);
    // Ticked or not, without a label of its own.
    explicit TickBox(bool on, QWidget *parent = nullptr);

    [[nodiscard]] HarbrixKit::TickState state() const { return m_state; }
    void setState(HarbrixKit::TickState state);
    // How far the box shows its state, from 0 to 1, while it changes.
    [[nodiscard]] qreal changeAmount() const;

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    [[nodiscard]] QString accessibleLabel() const override { return m_label.value_or(QString()); }
    [[nodiscard]] QString accessibleValue() const override;
    void addAccessibleState(QAccessible::State &state) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::optional<QString> m_label;
    HarbrixKit::TickState m_state;
    HarbrixKit::TickState m_previous;
    Transition *m_change;
};

// An ordinary on-off toggle drawn as a tick box with its label beside it; a
// click on the label toggles it too.
class TickBoxStyle final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal spacing = 8;

    explicit TickBoxStyle(const QString &label, QWidget *parent = nullptr);

    // Shows the box alone; the label still names it.
    void setLabelsHidden(bool hidden);
    [[nodiscard]] bool labelsHidden() const { return m_labelsHidden; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    [[nodiscard]] QString accessibleValue() const override;
    [[nodiscard]] bool hidesAccessibleChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_labelsHidden = false;
    Transition *m_change;
};

// Draws the tick box's mark into `box` (17 by 17 points).
void paintTickMark(QPainter &painter, const QRectF &box, HarbrixKit::TickState state, bool enabled,
                   const QWidget *widget);

} // namespace HarbrixUI
