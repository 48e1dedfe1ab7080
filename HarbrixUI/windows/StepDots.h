#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

class Transition;

// Where a multi-step window stands: one dot per step, the current one wide
// and lit with the accent, the ones before it in the secondary ink, the
// ones after it dim. Read as "Step 2 of 5".
class StepDots final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal dotHeight = 7;
    static constexpr qreal dotWidth = 7;
    static constexpr qreal currentWidth = 22;
    static constexpr qreal spacing = 6;

    StepDots(int count, int current, QWidget *parent = nullptr);

    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int current);

    // The dots as drawn now, as they move.
    [[nodiscard]] QList<QRectF> dots() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    [[nodiscard]] QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal width(int index) const;

    int m_count;
    int m_current;
    int m_previous;
    Transition *m_move;
};

} // namespace HarbrixUI
