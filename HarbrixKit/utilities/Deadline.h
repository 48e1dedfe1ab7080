#pragma once

#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>

class QThreadPool;

namespace HarbrixKit {

// Runs a piece of work with a time limit and hands back its value only when it
// finished in time; otherwise the result is empty at the limit. A late work is
// never stopped: it runs to its end and its value is dropped.
namespace Deadline {

// Caps how many asynchronous works run at the same time. The limit is handed to
// the thread pool unchanged (QThreadPool's own meaning applies). Destroying a
// pool drops its works that have not started and waits for the running ones.
class Pool
{
public:
    explicit Pool(int limit);
    ~Pool();

    Pool(const Pool &) = delete;
    Pool &operator=(const Pool &) = delete;

    [[nodiscard]] QThreadPool &queue() { return *m_queue; }

private:
    std::unique_ptr<QThreadPool> m_queue;
};

// Tells a work whether its result is still wanted: true once its run is decided.
using Expired = std::function<bool()>;

namespace Detail {

// Runs `job` on a new thread and waits until it ends or `seconds` passed on
// the monotonic clock, counted from the thread's start: whether it ended.
bool finishesWithin(double seconds, std::function<void()> job);

// Runs `job` in the pool, or on a new thread without one.
void start(Pool *pool, std::function<void()> job);

// Runs `job` once, `seconds` from now on the monotonic clock, on a shared timer thread.
void after(double seconds, std::function<void()> job);

// One asynchronous run: decided exactly once, by the first of the work's value,
// the time-out and cancellation; the future finishes with that first value.
template<typename T>
class Once
{
public:
    Once() { m_promise.start(); }

    [[nodiscard]] QFuture<std::optional<T>> future() { return m_promise.future(); }

    [[nodiscard]] bool isDecided() const
    {
        std::lock_guard guard(m_lock);
        return m_decided;
    }

    void decide(std::optional<T> value)
    {
        {
            std::lock_guard guard(m_lock);
            if (m_decided)
                return;
            m_decided = true;
        }
        m_promise.addResult(std::move(value));
        m_promise.finish();
    }

    // Cancellation decides the run empty; at once when it was already requested.
    void watch(const std::shared_ptr<Once> &self, std::stop_token cancel)
    {
        m_onCancel.emplace(std::move(cancel), [weak = std::weak_ptr<Once>(self)] {
            if (const auto once = weak.lock())
                once->decide(std::nullopt);
        });
    }

private:
    mutable std::mutex m_lock;
    bool m_decided = false;
    QPromise<std::optional<T>> m_promise;
    std::optional<std::stop_callback<std::function<void()>>> m_onCancel;
};

template<typename Work>
struct Result
{
    using type = std::invoke_result_t<Work>;
};

template<typename Work>
    requires std::is_invocable_v<Work, const Expired &>
struct Result<Work>
{
    using type = std::invoke_result_t<Work, const Expired &>;
};

} // namespace Detail

// Blocks the calling thread until the work, run on a new thread, returns its
// value, or until `seconds` passed (empty).
template<typename Work>
[[nodiscard]] std::optional<std::invoke_result_t<Work>> runBlocking(double seconds, Work work)
{
    using T = std::invoke_result_t<Work>;
    auto stored = std::make_shared<std::optional<T>>();
    const bool finished = Detail::finishesWithin(seconds, [stored, work = std::move(work)]() mutable {
        *stored = work();
    });
    if (!finished)
        return std::nullopt;
    return *stored;
}

// Runs the work in `pool` (or on a new thread) and finishes the future with its
// value when it returns within `seconds` of being handed over and before
// `cancel` is requested; with an empty value otherwise. The work may take the
// Expired check or nothing. A work whose run was decided before it started is
// never called. The pool must outlive the run.
template<typename Work>
[[nodiscard]] QFuture<std::optional<typename Detail::Result<Work>::type>>
run(double seconds, Pool *pool, Work work, std::stop_token cancel = {})
{
    using T = typename Detail::Result<Work>::type;
    auto once = std::make_shared<Detail::Once<T>>();
    QFuture<std::optional<T>> future = once->future();
    once->watch(once, std::move(cancel));
    Detail::start(pool, [once, work = std::move(work)]() mutable {
        if (once->isDecided())
            return;
        if constexpr (std::is_invocable_v<Work, const Expired &>) {
            const Expired expired = [once] { return once->isDecided(); };
            once->decide(work(expired));
        } else {
            once->decide(work());
        }
    });
    Detail::after(seconds, [once] { once->decide(std::nullopt); });
    return future;
}

} // namespace Deadline
} // namespace HarbrixKit
