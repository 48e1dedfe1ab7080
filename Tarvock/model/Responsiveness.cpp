/*
 * Measures how quickly the GUI thread answers during a time window, by repeatedly timing an empty
 * job queued to it, and logs one line of what it saw. During the window it also counts this
 * process's major page faults, and at the end it reads the kernel's memory-pressure report.
 * watchResponsiveness drives the loop through tripToGuiThread, majorFaults and
 * memoryPressureLevel. ResponsivenessProbes runs it on the thread pool and hands every probe a
 * token of one shared stop source, so its destructor can end them all and then wait for them.
 */
#include "Tarvock/model/Responsiveness.h"

#include "Platform/Bundle.h"
#include "Platform/FileTree.h"
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThread>
#include <QtConcurrent>

#include <sys/resource.h>

namespace Tarvock {

namespace {

qint64 majorFaults()
{
    rusage usage{};
    // On failure the count reads 0; watchResponsiveness takes the difference of two readings for
    // its window.
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return usage.ru_majflt;
}

// The time an empty job waits for the GUI thread. The wait checks for a stop
// now and then, so a GUI thread that waits for this probe never deadlocks.
double tripToGuiThread(const std::stop_token &stop)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application, or on the GUI thread itself, the probe reports no stall: queuing to
    // its own thread and waiting would block the event loop that must run the job.
    if (!app || QThread::currentThread() == app->thread())
        return 0;
    QElapsedTimer trip;
    trip.start();
    // Shared ownership keeps the semaphore alive for the queued lambda even when a stop request
    // makes this function return before the GUI thread runs it.
    const auto answered = std::make_shared<QSemaphore>(0);
    QMetaObject::invokeMethod(app, [answered] { answered->release(); }, Qt::QueuedConnection);
    // Waits in 20 ms slices, so a stop is noticed within about 20 ms; on a stop the time so far is
    // returned.
    while (!answered->tryAcquire(1, 20)) {
        if (stop.stop_requested())
            break;
    }
    return double(trip.nsecsElapsed()) / 1e9;
}

std::optional<double> average10(const QString &report, QLatin1String line)
{
    static const QRegularExpression avg(QStringLiteral("avg10=([0-9.]+)"));
    for (const QString &row : report.split(u'\n')) {
        if (!row.startsWith(line))
            continue;
        const QRegularExpressionMatch match = avg.match(row);
        if (!match.hasMatch())
            return std::nullopt;
        bool ok = false;
        const double value = match.captured(1).toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int memoryPressureLevel(const QString &pressureFile)
{
    const std::optional<QByteArray> bytes = Platform::FileTree::read(pressureFile);
    if (!bytes)
        return 0;
    const QString report = QString::fromUtf8(*bytes);
    const std::optional<double> some = average10(report, QLatin1String("some "));
    if (!some)
        return 0;
    if (average10(report, QLatin1String("full ")).value_or(0) >= 10)
        return 4;
    return *some >= 10 ? 2 : 1;
}

QString responsivenessLine(const QString &label, const Responsiveness &seen)
{
    // Seconds become whole milliseconds by truncation: 0.2537 s is logged as 253 ms.
    return QStringLiteral("%1: longest stall %2 ms, page-ins %3, memory pressure %4")
        .arg(label)
        .arg(qint64(seen.longestStall * 1000))
        .arg(seen.pageIns)
        .arg(seen.pressure);
}

QString responsivenessSubsystem()
{
    const QString id = Platform::Bundle::main().identifier();
    return id.isEmpty() ? QStringLiteral("com.quelmerid.harbrix.tarvock") : id;
}

Responsiveness watchResponsiveness(const QString &label, double seconds, std::stop_token stop,
                                   const QString &pressureFile)
{
    const qint64 faultsBefore = majorFaults();
    const QDateTime end = QDateTime::currentDateTimeUtc().addMSecs(qint64(seconds * 1000));
    Responsiveness seen;
    // Each pass costs the round trip plus a 100 ms sleep, so a 10 s window takes at most about 100
    // samples; only the largest is kept.
    while (QDateTime::currentDateTimeUtc() < end && !stop.stop_requested()) {
        const double trip = tripToGuiThread(stop);
        QThread::msleep(100);
        seen.longestStall = std::max(seen.longestStall, trip);
    }
    seen.pageIns = majorFaults() - faultsBefore;
    seen.pressure = memoryPressureLevel(pressureFile);
    // Built once, by the first probe to reach here, then shared by every later probe on any
    // thread.
    static const Platform::Log log(responsivenessSubsystem(), QStringLiteral("responsiveness"));
    log.info(responsivenessLine(label, seen));
    return seen;
}

} // namespace Tarvock

namespace Tarvock {

ResponsivenessProbes::~ResponsivenessProbes()
{
    m_stop.request_stop();
    for (QFuture<void> &probe : m_running)
        probe.waitForFinished();
}

void ResponsivenessProbes::start(const QString &label, double seconds)
{
    // Finished probes are dropped first, so the list holds only probes that may still be running.
    m_running.removeIf([](const QFuture<void> &probe) { return probe.isFinished(); });
    const std::stop_token stop = m_stop.get_token();
    // Everything is captured by value because the job runs on a pool thread after start returns.
    m_running.append(QtConcurrent::run([label, seconds, stop] { watchResponsiveness(label, seconds, stop); }));
}

} // namespace Tarvock
