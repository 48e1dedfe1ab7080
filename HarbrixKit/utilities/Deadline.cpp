/*
 * Supplies the non-template half of Deadline. deadlineAfter turns a limit into a point on the
 * monotonic clock. finishesWithin backs runBlocking with a detached thread and a shared flag.
 * start and after back run: one launches the work, the other queues the time-out on a single timer
 * thread that keeps its jobs sorted by time.
 */
#include "HarbrixKit/utilities/Deadline.h"

#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <thread>

namespace HarbrixKit::Deadline {

namespace {

using Clock = std::chrono::steady_clock;

// Zero, negative and not-a-number limits are already over; limits beyond a
// century are held there so the clock arithmetic cannot overflow.
Clock::time_point deadlineAfter(double seconds)
{
    const Clock::time_point now = Clock::now();
    // Also catches NaN, because every comparison with NaN is false.
    if (!(seconds > 0))
        return now;
    // The cap is 3,153,600,000 seconds.
    const double capped = std::min(seconds, 100.0 * 365 * 24 * 3600);
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capped));
}

// One thread for every run's time-out, created on first use and kept for the
// life of the process.
class Timer
{
public:
    static Timer &shared()
    {
        // Never deleted, so the detached loop never waits on a destroyed mutex at exit.
        static Timer *timer = new Timer;
        return *timer;
    }

    void add(Clock::time_point when, std::function<void()> job)
    {
        {
            std::lock_guard guard(m_lock);
            // A multimap keeps jobs due at the same moment, running them in the order they were
            // added.
            m_jobs.emplace(when, std::move(job));
        }
        m_wake.notify_one();
    }

private:
    Timer()
    {
        std::thread([this] { loop(); }).detach();
    }

    void loop()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            if (m_jobs.empty()) {
                // After any wake the loop re-checks, since a new earlier job or a spurious wake
                // may have changed what is due.
                m_wake.wait(lock);
                continue;
            }
            const auto first = m_jobs.begin();
            if (first->first > Clock::now()) {
                m_wake.wait_until(lock, first->first);
                continue;
            }
            std::function<void()> job = std::move(first->second);
            m_jobs.erase(first);
            // Runs the job unlocked so it may call add itself without deadlocking.
            lock.unlock();
            job();
            // Releases the job's captures before relocking.
            job = nullptr;
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::function<void()>> m_jobs;
};

} // namespace

Pool::Pool(int limit)
    : m_queue(std::make_unique<QThreadPool>())
{
    m_queue->setMaxThreadCount(limit);
    m_queue->setThreadPriority(QThread::LowPriority);
}

Pool::~Pool()
{
    // Queued works are dropped first so that waitForDone waits only for the running ones.
    m_queue->clear();
    m_queue->waitForDone();
}

namespace Detail {

bool finishesWithin(double seconds, std::function<void()> job)
{
    struct Signal
    {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
    };
    // Shared, because the thread may outlive this call once the wait times out.
    auto signal = std::make_shared<Signal>();
    std::thread([signal, job = std::move(job)] {
        job();
        {
            std::lock_guard guard(signal->lock);
            signal->finished = true;
        }
        signal->done.notify_all();
    }).detach();

    const Clock::time_point deadline = deadlineAfter(seconds);
    std::unique_lock lock(signal->lock);
    // The predicate covers a job that finished before the wait began, as well as spurious wakes.
    return signal->done.wait_until(lock, deadline, [&] { return signal->finished; });
}

void start(Pool *pool, std::function<void()> job)
{
    if (pool)
        pool->queue().start(std::move(job));
    else
        std::thread(std::move(job)).detach();
}

void after(double seconds, std::function<void()> job)
{
    Timer::shared().add(deadlineAfter(seconds), std::move(job));
}

} // namespace Detail

} // namespace HarbrixKit::Deadline
