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
}

void AgentGate::arm()
{
    m_last.start();
    QTimer::singleShot(m_idle + checkDelay, Qt::PreciseTimer, [this] { exitIfIdle(); });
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
