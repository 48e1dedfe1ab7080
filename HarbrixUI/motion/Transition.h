#pragma once

#include "HarbrixUI/motion/Animation.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace HarbrixUI {

class MotionClock;

// One animated number of a widget, stepped on the frames of the current
// MotionClock. Each step repaints the owner.
//
// Without an animation, or while the owner is hidden or drawn off screen, the
// number jumps to its target at once; finished() follows in every case, so
// nobody waits for a movement that never runs.
class Transition final : public QObject
{
    Q_OBJECT

public:
    explicit Transition(QWidget *owner, double value = 0);
    ~Transition() override;

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double target() const { return m_to; }
    [[nodiscard]] bool isRunning() const { return !m_clock.isNull(); }

    // Moves from the current value to `target`, starting after `delay`
    // seconds. A movement already under way to the same target goes on.
    void animateTo(double target, const std::optional<Animation> &animation, double delay = 0);

signals:
    void valueChanged(double value);
    void finished();

private:
    void step();
    void stop();
    void setValue(double value);

    QWidget *m_owner;
    QPointer<MotionClock> m_clock; // set while running
    QMetaObject::Connection m_frames;
    double m_value;
    double m_from;
    double m_to;
    qint64 m_start = 0;
    double m_delay = 0;
    std::optional<Animation> m_animation;
};

} // namespace HarbrixUI
