#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace HarbrixUI {

class Transition;

// An integer in a closed range: a capsule with a minus button, the value
// and a plus button. The middle is the value text, which rolls to a new
// value, or, when typed, a number field whose entry is clamped into the
// range. The arrow keys step it: Up and Down always, Left and Right only
// when it is not typed (there they move the field's cursor).
class GlassStepper final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    using ValueText = std::function<QString(int value)>;

    static constexpr qreal buttonSide = 22;
    static constexpr qreal inset = 2;
    static constexpr qreal middleMinimumWidth = 34;

    // `valueText` gives the shown and spoken text of a value when the
    // stepper is not typed; by default the plain number.
    GlassStepper(const QString &title, int value, int lower, int upper, int step, bool typed,
                 ValueText valueText = {}, QWidget *parent = nullptr);

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);
    [[nodiscard]] int lower() const { return m_lower; }
    [[nodiscard]] int upper() const { return m_upper; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool isTyped() const { return m_typed; }
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] bool canStepDown() const { return m_value > m_lower; }
    [[nodiscard]] bool canStepUp() const { return m_value < m_upper; }
    void stepDown();
    void stepUp();

    // The number field of a typed stepper; none otherwise.
    [[nodiscard]] QLineEdit *numberField() const { return m_field; }
    // The field is wide enough for the upper bound's digits, at least three.
    [[nodiscard]] static int numberFieldWidth(int upper);
    [[nodiscard]] static int clamped(qint64 value, int lower, int upper);

    [[nodiscard]] QRectF minusRect() const;
    [[nodiscard]] QRectF plusRect() const;
    [[nodiscard]] bool isRolling() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override;
    [[nodiscard]] QString accessibleLabel() const override;
    [[nodiscard]] QString accessibleValue() const override;
    [[nodiscard]] bool isAccessibleAdjustable() const override { return !m_typed; }
    void accessibleAdjust(int direction) override;
    [[nodiscard]] std::optional<Number> accessibleNumber() const override;
    void setAccessibleNumber(double value) override;

signals:
    // After each change the user makes, with the new value.
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Applies the change of one arrow key; false when the key is not ours.
    bool arrow(int key);
    void change(qint64 value);
    void display(int previous);
    void commitField();
    void updateField();
    [[nodiscard]] QLocale numberLocale() const;
    [[nodiscard]] qreal middleWidth() const;
    [[nodiscard]] QRectF middleRect() const;
    [[nodiscard]] bool isRinged() const;

    QString m_title;
    int m_value;
    int m_lower;
    int m_upper;
    int m_step;
    bool m_typed;
    ValueText m_valueText;
    QLineEdit *m_field = nullptr;
    Transition *m_roll;
    QString m_rolledFrom;
    int m_rollDirection = 1;
    int m_pressed = 0; // -1 minus, 1 plus, 0 none
};

} // namespace HarbrixUI
