#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

#include <type_traits>
#include <utility>

namespace HarbrixKit {

// Runs `handle` on the application's thread once `future` finishes, if
// `receiver` still exists then. QFuture::then(receiver, ...) reads the
// receiver on the thread that finishes the future, which races with the
// receiver being deleted on its own thread; here the receiver is only looked
// at on its own thread.
template <typename T, typename F>
QFuture<void> whenDone(QFuture<T> future, QObject *receiver, F handle)
{
    QPointer<QObject> guard(receiver);
    if constexpr (std::is_void_v<T>) {
        return future.then(QCoreApplication::instance(), [guard, handle = std::move(handle)]() mutable {
            if (guard)
                handle();
        });
    } else {
        return future.then(QCoreApplication::instance(), [guard, handle = std::move(handle)](const T &value) mutable {
            if (guard)
                handle(value);
        });
    }
}

} // namespace HarbrixKit
