#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

class Transition;

// Under the pointer a widget gets a faint white sheen in a rounded rectangle
// of `radius`, grows by 2 % and casts a shadow; under reduced motion only the
// sheen shows.
class HoverLift final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] bool hovering() const { return m_hovering; }
    [[nodiscard]] qreal lift() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend HoverLift *hoverLift(QWidget *widget, qreal radius);

    HoverLift(QWidget *widget, qreal radius);
    void setHovering(bool hovering);
    void apply();

    QWidget *m_widget;
    qreal m_radius;
    bool m_hovering = false;
    Transition *m_lift;
};

HoverLift *hoverLift(QWidget *widget, qreal radius);

} // namespace HarbrixUI
