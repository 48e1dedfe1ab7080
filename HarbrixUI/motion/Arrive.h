#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

class Transition;

// A widget's entrance: when first shown it fades in and rises 8 points into
// place, starting 0.03 s later for each place further down its list (at most
// 0.18 s). Under reduced motion it only fades, without delay; drawn off screen
// it shows at once. It enters only once in its life.
class Arrive final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend Arrive *arrive(QWidget *widget, int index);

    Arrive(QWidget *widget, int index);
    void enter();
    void apply();

    QWidget *m_widget;
    int m_index;
    bool m_shown = false;
    Transition *m_progress;
};

Arrive *arrive(QWidget *widget, int index);

} // namespace HarbrixUI
