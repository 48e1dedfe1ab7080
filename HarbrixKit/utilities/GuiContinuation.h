#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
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
template <typename T, typename F>
QFuture<void> whenDone(QFuture<T> future, QObject *receiver, F handle)
{
    auto handled = std::make_shared<QPromise<void>>();
    handled->start();
    QFuture<void> result = handled->future();
    auto run = [guard = QPointer<QObject>(receiver), handled, handle = std::move(handle)](QFuture<T> done) mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                done.waitForFinished();
                if (guard)
                    handle();
            } else {
                const T value = done.result();
                if (guard)
                    handle(value);
            }
        } catch (...) {
            handled->setException(std::current_exception());
        }
        handled->finish();
    };
    future
        .then(QtFuture::Launch::Sync,
              [run = std::move(run)](QFuture<T> done) mutable {
                  QMetaObject::invokeMethod(
                      QCoreApplication::instance(), [run = std::move(run), done]() mutable { run(done); },
                      Qt::QueuedConnection);
              })
        .onCanceled([handled] {
            handled->future().cancel();
            handled->finish();
        });
    return result;
}

} // namespace HarbrixKit
