// What twenty looping views on screen cost: the share of one core the
// process uses while they loop, between and during their frames, and while
// their window is hidden.

#include "HarbrixUI/motion/PulseDot.h"
#include "HarbrixUI/motion/TurningRing.h"
#include "Platform/TestHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double cpuSeconds()
{
    // CPU time of the whole process, all threads included, as opposed to elapsed time.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void runFor(int milliseconds)
{
    // A local event loop lets timers and repaints run during the wait, which a blocking sleep
    // would not.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void loopingViews(benchmark::State &state, bool shown)
{
    QWidget window;
    window.resize(400, 200);
    // Odd indexes make PulseDots and even ones TurningRings, ten of each, laid out in two rows of
    // ten spaced 30 pixels apart.
    for (int i = 0; i < 20; ++i) {
        QWidget *view = i % 2 ? static_cast<QWidget *>(new HarbrixUI::PulseDot(10, &window))
                              : new HarbrixUI::TurningRing(std::nullopt, 1.5, 3600, &window);
        view->setGeometry(10 + (i % 10) * 30, 10 + (i / 10) * 30, 18, 18);
    }
    window.show();
    // The window is shown and runs briefly before any measuring, then is hidden for the hidden
    // case, so both cases start from the same shown state.
    runFor(50);
    if (!shown)
        window.hide();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double before = cpuSeconds();
        // Each iteration measures 500 ms, so with two iterations the share covers about one
        // second.
        runFor(500);
        cpu += cpuSeconds() - before;
        wall += timer.nsecsElapsed() / 1e9;
    }
    // For example, 0.05 s of CPU over 1 s of wall time gives 5 percent; the guard avoids dividing
    // by zero.
    state.counters["core_share_percent"] = wall > 0 ? 100 * cpu / wall : 0;
}

void TwentyLoopingViewsShown(benchmark::State &state)
{
    loopingViews(state, true);
}

void TwentyLoopingViewsHidden(benchmark::State &state)
{
    loopingViews(state, false);
}

BENCHMARK(TwentyLoopingViewsShown)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(TwentyLoopingViewsHidden)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is used only when no platform is already set, so a run can still pick a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::TestHost::setActive(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
