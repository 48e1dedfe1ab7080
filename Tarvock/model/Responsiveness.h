#pragma once

#include <QFuture>
#include <QList>
#include <QString>

#include <stop_token>

namespace Tarvock {

// What one responsiveness probe saw.
struct Responsiveness
{
    qint64 pageIns = 0;       // major page faults of this process during the window
    int pressure = 0;         // the system's memory-pressure level at the end; 0 when unknown
    double longestStall = 0;  // seconds the GUI thread took, at most, to run an empty job

    bool operator==(const Responsiveness &) const = default;
};

// Measures for `seconds` how quickly the GUI thread answers, then writes one
// line to the log of category "responsiveness". Call it off the GUI thread:
// it sleeps between its passes. A stop request ends the window early.
// `pressureFile` is where the kernel reports memory pressure.
Responsiveness watchResponsiveness(const QString &label, double seconds, std::stop_token stop = {},
                                   const QString &pressureFile = QStringLiteral("/proc/pressure/memory"));

// Probes that run on the thread pool side by side, each logging its own
// line; the ones still running end early when their owner goes.
class ResponsivenessProbes
{
public:
    ResponsivenessProbes() = default;
    ~ResponsivenessProbes();
    ResponsivenessProbes(const ResponsivenessProbes &) = delete;
    ResponsivenessProbes &operator=(const ResponsivenessProbes &) = delete;

    void start(const QString &label, double seconds);

private:
    std::stop_source m_stop;
    QList<QFuture<void>> m_running;
};

// The platform's levels from the kernel's pressure stall report: 1 normal,
// 2 warning (some task stalled 10% of the last ten seconds), 4 critical (all
// tasks stalled 10%); 0 when the report cannot be read.
[[nodiscard]] int memoryPressureLevel(const QString &pressureFile);

// The line the probe logs.
[[nodiscard]] QString responsivenessLine(const QString &label, const Responsiveness &seen);

// The log's subsystem: the bundle identifier, or the application's own.
[[nodiscard]] QString responsivenessSubsystem();

} // namespace Tarvock
