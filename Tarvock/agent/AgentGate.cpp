/*
 * Tracks running requests and the last activity; a single-shot timer, restarted on each arm, calls
 * exit only when nothing runs and the idle time has fully passed.
 */
#include "Tarvock/agent/AgentGate.h"

#include <QTimer>

namespace Tarvock {

namespace {

constexpr std::chrono::milliseconds checkDelay(100);

} // namespace

AgentGate::AgentGate(std::chrono::milliseconds idle, std::function<void()> exit)
    : m_idle(idle)
    , m_exit(std::move(exit))
{
    m_last.start();
    m_check.setSingleShot(true);
    m_check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_check, &QTimer::timeout, [this] { exitIfIdle(); });
}

void AgentGate::arm()
{
    m_last.start();
    // Firing after the idle time lets the elapsed test pass on this firing.
    m_check.start(m_idle + checkDelay);
}

void AgentGate::begin()
{
    ++m_busy;
    m_last.start();
}

void AgentGate::end()
{
    --m_busy;
    arm();
}

void AgentGate::exitIfIdle()
{
    if (m_busy == 0 && m_last.elapsed() >= m_idle.count())
        m_exit();
}

} // namespace Tarvock
