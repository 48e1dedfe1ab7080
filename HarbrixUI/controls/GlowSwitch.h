#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>

namespace HarbrixUI {

class Transition;

// The kit's switch: a 38 by 22 capsule whose knob slides right and whose
// track fills with the accent and glows when on. With a label, the label sits
// at the leading edge and the switch at the trailing edge, and a click
// anywhere on the row toggles it. Disabled, it fades as the kit's buttons do.
class GlowSwitch final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal trackWidth = 38;
    static constexpr qreal trackHeight = 22;

    explicit GlowSwitch(const QString &label = {}, QWidget *parent = nullptr);

    // Shows the switch alone; the label still names it for assistive
    // technologies.
    void setLabelsHidden(bool hidden);
    [[nodiscard]] bool labelsHidden() const { return m_labelsHidden; }

    // The switch's track in the widget's coordinates.
    [[nodiscard]] QRectF track() const;

    // How far the switch is on, from 0 to 1 as it animates (a spring may
    // pass beyond either end on the way).
    [[nodiscard]] qreal onAmount() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    [[nodiscard]] QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateModifiers();

    Transition *m_on;
    bool m_labelsHidden = false;
};

} // namespace HarbrixUI
