#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace Platform {

// A single-shot timer on the boot clock (CLOCK_BOOTTIME through a timerfd),
// which keeps counting while the machine sleeps; QTimer's monotonic clock
// stops then. It times out on the thread it lives on.
class BootClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit BootClockTimer(QObject *parent = nullptr);
    ~BootClockTimer() override;

    // Starts anew: a running count is dropped.
    void start(std::chrono::milliseconds interval);
    void stop();
    [[nodiscard]] bool isActive() const { return m_active; }

signals:
    void timeout();

private:
    void arm(std::chrono::nanoseconds interval);
    void fired();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};

} // namespace Platform
