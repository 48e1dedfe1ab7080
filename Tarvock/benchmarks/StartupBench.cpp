// Cold start of the application: from starting the executable to the first
// painted main window, on the offscreen platform.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh temporary home for each iteration, removed when it goes out of scope at the end
        // of that iteration.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The loop below watches the child's standard error for the text "first frame".
        environment.insert(QStringLiteral("TARVOCK_FIRST_FRAME"), QStringLiteral("1"));
        // A home of its own, so each start is a first start and finds no running copy's state.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        QProcess app;
        app.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock"), {});
        app.setReadChannel(QProcess::StandardError);
        QByteArray said;
        // Polls in 50 ms waits until the marker appears, ten seconds pass or the process exits.
        // The marker is searched in the accumulated text, so it is found even when it arrives
        // split across reads.
        while (!said.contains("first frame") && clock.elapsed() < 10000 && app.state() != QProcess::NotRunning) {
            app.waitForReadyRead(50);
            said += app.readAllStandardError();
        }
        const bool painted = said.contains("first frame");
        // Taken before kill, so the child's shutdown is not counted.
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        app.kill();
        app.waitForFinished(5000);
        if (!painted) {
            state.SkipWithError("the main window never painted");
            // A start that never painted stops the whole benchmark rather than recording a time.
            break;
        }
        state.SetIterationTime(seconds);
    }
}
// With manual time, only the value given to SetIterationTime counts, so setting up the environment
// and killing the process are excluded.
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
