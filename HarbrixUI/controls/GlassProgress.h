#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

namespace HarbrixUI {

class Transition;

// A determinate progress bar: a glass capsule track with an accent fill that
// grows with the fraction done. The fill is never narrower than the bar is
// high, so nothing done yet still shows a dot at the leading end.
class GlassProgress final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    GlassProgress(const QString &title, double value, qreal height, QWidget *parent = nullptr);

    // The fraction as given; what is drawn and read is fraction().
    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    // The value clamped to 0 to 1; a value that is not a number counts as 0.
    [[nodiscard]] double fraction() const { return clampedFraction(m_value); }
    [[nodiscard]] static double clampedFraction(double value);

    // The fill's width now, as it moves.
    [[nodiscard]] qreal fillWidth() const;
    [[nodiscard]] bool isMoving() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }
    [[nodiscard]] QString accessibleValue() const override;
    [[nodiscard]] std::optional<Number> accessibleNumber() const override { return Number{fraction(), 0, 1, 0}; }

private:
    void paintBar(QPainter &painter) const;

    QString m_title;
    double m_value;
    qreal m_height;
    Transition *m_fill;
};

} // namespace HarbrixUI
