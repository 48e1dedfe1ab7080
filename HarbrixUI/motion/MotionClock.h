#pragma once

#include <QObject>

namespace HarbrixUI {

// The clock every movement of the kit follows, and the frames it draws on:
// the live clock ticks about sixty times a second while anything moves. Tests
// install a clock of their own that moves only when told.
class MotionClock : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] static MotionClock &current();
    // Makes `clock` the current one; nullptr brings the live clock back.
    static void install(MotionClock *clock);

    // Milliseconds since some fixed moment.
    [[nodiscard]] virtual qint64 now() const = 0;

    // Frames come while at least one movement holds the clock.
    void hold();
    void release();
    [[nodiscard]] bool isHeld() const { return m_holds > 0; }

signals:
    void frame();

protected:
    virtual void startFrames() = 0;
    virtual void stopFrames() = 0;

private:
    int m_holds = 0;
};

} // namespace HarbrixUI
