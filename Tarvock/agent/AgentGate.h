#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace Tarvock {

// The agent's idle rule: it leaves once no request runs and nothing
// happened for the idle time. Every arm moves the one check to a tenth of a
// second after the idle time; the timer goes with the gate, so no check can
// outlive it.
class AgentGate
{
public:
    AgentGate(std::chrono::milliseconds idle, std::function<void()> exit);

    // Activity now, and a check once the idle time has passed.
    void arm();
    // A request starts: activity now, no check.
    void begin();
    // A request has been answered.
    void end();
    void exitIfIdle();

    [[nodiscard]] qint64 busy() const { return m_busy; }

private:
    std::chrono::milliseconds m_idle;
    std::function<void()> m_exit;
    QElapsedTimer m_last;
    qint64 m_busy = 0;
    QTimer m_check;
};

} // namespace Tarvock
