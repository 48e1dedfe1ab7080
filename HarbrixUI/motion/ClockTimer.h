#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace HarbrixUI {

class MotionClock;

// A one-shot timer on the kit's motion clock: it fires once the current
// clock's time has moved `seconds` past the start, so a test that moves the
// clock moves it too. Between start and timeout it costs one idle timer.
class ClockTimer final : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(QObject *parent = nullptr);

    // Starts anew; a pending timeout is dropped.
    void start(double seconds);
    void stop();
    [[nodiscard]] bool isActive() const { return !m_clock.isNull(); }

signals:
    void timeout();

private:
    void check();

    QTimer m_wake;
    QPointer<MotionClock> m_clock; // set while pending
    QMetaObject::Connection m_frames;
    qint64 m_due = 0;
};

} // namespace HarbrixUI
