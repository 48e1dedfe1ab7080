#pragma once

#include <QFuture>
#include <QTest>

// Waits for the future under a running event loop; false when it never finished.
template<typename T>
bool settled(const QFuture<T> &future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 30000);
}
