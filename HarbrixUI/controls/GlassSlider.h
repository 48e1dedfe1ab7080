#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

// A number in a range with a fixed step: a thin capsule track, an accent
// fill up to a white knob and, when asked, the value text beside it. It is
// dragged, clicked, moved with the Left and Right arrow keys and adjusted
// by assistive technologies; every change is snapped.
class GlassSlider final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal knobSize = 16;
    static constexpr qreal grooveHeight = 6;
    static constexpr qreal controlHeight = 20;
    static constexpr qreal valueSpacing = 8;
    static constexpr qreal valueMinimumWidth = 44;

    GlassSlider(const QString &title, double value, double lower, double upper, double step,
                const QString &valueText, bool showsValue, QWidget *parent = nullptr);

    [[nodiscard]] double value() const { return m_value; }
    // Shown as given; a value that is not a number is ignored.
    void setValue(double value);
    [[nodiscard]] double lower() const { return m_lower; }
    [[nodiscard]] double upper() const { return m_upper; }
    [[nodiscard]] double step() const { return m_step; }
    // The value text is the caller's: set it again after each change.
    void setValueText(const QString &text);
    [[nodiscard]] QString valueText() const { return m_valueText; }
    [[nodiscard]] bool showsValue() const { return m_showsValue; }

    // The allowed value nearest `raw`: a whole multiple of the step counted
    // from zero (halves away from zero), clamped into the range. Never a
    // number that is not one: an empty range gives its one value, a step of
    // zero or less leaves the value unsnapped, and a raw value that is not a
    // number gives the lower bound.
    [[nodiscard]] static double snapped(double raw, double lower, double upper, double step);

    // The track, in the slider's coordinates, and the knob's offset on it.
    [[nodiscard]] QRectF trackRect() const;
    [[nodiscard]] qreal knobOffset() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }
    [[nodiscard]] QString accessibleValue() const override { return m_valueText; }
    [[nodiscard]] bool isAccessibleAdjustable() const override { return true; }
    void accessibleAdjust(int direction) override;
    [[nodiscard]] std::optional<Number> accessibleNumber() const override
    {
        return Number{m_value, m_lower, m_upper, m_step};
    }
    void setAccessibleNumber(double value) override { change(value); }

signals:
    // After each change the user makes, with the new value.
    void valueChanged(double value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintSlider(QPainter &painter) const;
    void change(double raw);
    void dragTo(qreal x);
    [[nodiscard]] qreal valueWidth() const;

    QString m_title;
    double m_value;
    double m_lower;
    double m_upper;
    double m_step;
    QString m_valueText;
    bool m_showsValue;
};

} // namespace HarbrixUI
