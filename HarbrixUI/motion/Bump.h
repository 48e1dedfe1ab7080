#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

class Transition;

// A short spring pop of a widget's scale: to the peak in 0.1 s and back in
// 0.25 s, each time what it follows changes. Nothing pops under reduced
// motion.
class Bump final : public QObject
{
    Q_OBJECT

public:
    // Call on every change of the followed value, back to an earlier one too.
    void trigger();

    [[nodiscard]] qreal peak() const { return m_peak; }
    [[nodiscard]] qreal scale() const;

private:
    friend Bump *bump(QWidget *widget, qreal scale);

    Bump(QWidget *widget, qreal peak);
    void apply();

    QWidget *m_widget;
    qreal m_peak;
    Transition *m_scale;
    bool m_rising = false;
};

Bump *bump(QWidget *widget, qreal scale);

} // namespace HarbrixUI
