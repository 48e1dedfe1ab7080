#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace HarbrixKit {

// Runs `handle` on the application's thread once `future` finishes, if
// `receiver` still exists then. The returned future finishes once the handler
// has run (or was skipped), and is cancelled with `future`.
//
// The handler always runs from the event loop, never inside this call: a
// future that has already finished would otherwise be handled at once, before
// the caller has connected to what the handler announces (a constructor that
// sets up a continuation, say). And the receiver is only looked at on its own
// thread: QFuture::then(receiver, ...) reads it on the thread that finishes the
// future, which races with the receiver being deleted on its own thread.
//
// A watcher follows the future rather than a continuation: Qt 6.4 keeps a
// pointer to each continuation's state in the future, which dangles once the
// continuation has run and the promise is gone, and a later cancel() writes
// through it. A watcher leaves the future when it is deleted.
template <typename T, typename F>
QFuture<void> whenDone(QFuture<T> future, QObject *receiver, F handle)
{
    auto handled = std::make_shared<QPromise<void>>();
    handled->start();
    QFuture<void> result = handled->future();
    auto *watcher = new QFutureWatcher<T>();
    watcher->moveToThread(QCoreApplication::instance()->thread());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, guard = QPointer<QObject>(receiver), handled, handle = std::move(handle)]() mutable {
                         watcher->deleteLater();
                         QFuture<T> done = watcher->future();
                         try {
                             // Rethrows what the work failed with.
                             done.waitForFinished();
                             if (done.isCanceled()) {
                                 handled->future().cancel();
                             } else if (guard) {
                                 if constexpr (std::is_void_v<T>)
                                     handle();
                                 else
                                     handle(done.result());
                             }
                         } catch (...) {
                             handled->setException(std::current_exception());
                         }
                         handled->finish();
                     });
    watcher->setFuture(future);
    return result;
}

} // namespace HarbrixKit
