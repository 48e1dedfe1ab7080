#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <chrono>
#include <optional>

namespace SiteAppCore {

// Runs the event loop until the future finishes or the limit passes; the
// result, or absent when there is none (unfinished or cancelled).
template<typename T>
std::optional<T> await(const QFuture<T> &future, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    if (!future.isFinished() || future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

} // namespace SiteAppCore
