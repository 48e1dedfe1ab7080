/*
 * Single-shot timer built on a CLOCK_BOOTTIME timerfd watched by a QSocketNotifier. start and stop
 * arm or disarm the fd with a one-shot value. When the fd becomes readable, fired reads the expiry
 * count and emits timeout only while the timer is marked active.
 */
#include "Platform/BootClockTimer.h"

#include "Platform/SystemError.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Platform {

BootClockTimer::BootClockTimer(QObject *parent)
    : QObject(parent)
    , m_fd(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        throw SystemError::fromErrno(QStringLiteral("cannot make a timer on the boot clock"), QString());
    // The fd becomes readable when the time expires; it is non-blocking, so a read with nothing
    // pending returns at once.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BootClockTimer::fired);
}

BootClockTimer::~BootClockTimer()
{
    // The notifier goes before the fd is closed, so it never watches a closed descriptor.
    delete m_notifier;
    ::close(m_fd);
}

void BootClockTimer::start(std::chrono::milliseconds interval)
{
    // A zero time disarms a timerfd, so the shortest count is one nanosecond.
    arm(std::max<std::chrono::nanoseconds>(interval, std::chrono::nanoseconds(1)));
    m_active = true;
}

void BootClockTimer::stop()
{
    arm(std::chrono::nanoseconds(0));
    m_active = false;
}

void BootClockTimer::arm(std::chrono::nanoseconds interval)
{
    itimerspec spec{};
    // Example: 1500 ms is 1,500,000,000 ns, which is 1 s and 500,000,000 ns; it_interval stays
    // zero, so the timer fires once.
    spec.it_value.tv_sec = time_t(interval.count() / 1'000'000'000);
    spec.it_value.tv_nsec = long(interval.count() % 1'000'000'000);
    // Setting the time also clears an expiry not read yet.
    ::timerfd_settime(m_fd, 0, &spec, nullptr);
}

void BootClockTimer::fired()
{
    std::uint64_t expiries = 0;
    // A read that gets no count, as after stop cleared a pending expiry, or a stopped timer, emits
    // nothing.
    if (::read(m_fd, &expiries, sizeof expiries) != ssize_t(sizeof expiries) || !m_active)
        return;
    // Cleared before emitting, so a slot sees isActive false and may call start again.
    m_active = false;
    emit timeout();
}

} // namespace Platform
