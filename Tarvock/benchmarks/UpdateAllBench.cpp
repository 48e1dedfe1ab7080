// Updating 100 outdated made apps in one "update all": each is built again
// from the shipped template and sealed, off the GUI thread, while a
// responsiveness probe measures the longest time the GUI thread kept an
// empty job waiting.
#include "Platform/Bundle.h"
#include "Platform/PropertyList.h"
#include "Platform/TestHost.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/MadeBy.h"
#include "Tarvock/model/Responsiveness.h"
#include "Tarvock/model/TarvockModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

namespace {

const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

// Lays out `count` apps as template "0" left them.
void layOut(const QString &apps, int count)
{
    for (int i = 0; i < count; ++i) {
        // Entry i gets id "site<i>-a1b2c3" and name "Site <i>". For example, i = 3 gives the
        // bundle "Apps/Site 3.app".
        const QString id = QStringLiteral("site%1-a1b2c3").arg(i);
        const QString name = QStringLiteral("Site %1").arg(i);
        const QString bundle = apps + u'/' + name + QStringLiteral(".app");
        // The recorded shell "0" is what the check on the model below relies on to find all 100
        // apps outdated.
        const QVariantMap madeBy{{SiteAppCore::MadeBy::makerKey(), maker},
                                 {QStringLiteral("id"), id},
                                 {QStringLiteral("shell"), QStringLiteral("0")}};
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), maker + QStringLiteral(".app.") + id},
                               {SiteAppCore::MadeBy::key(), madeBy}};
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
        writeFile(bundle + QStringLiteral("/Contents/Resources/seed.json"),
                  *SiteAppCore::AppSpec(id, name, QStringLiteral("https://site%1.example").arg(i)).toJson());
        // A 64 KiB placeholder of repeated bytes, not a real icns file.
        writeFile(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), QByteArray(64 * 1024, 'i'));
    }
}

void BM_UpdateAllHundredOutdatedApps(benchmark::State &state)
{
    for (auto _ : state) {
        // The fixture, the model and the probe are set up untimed, in a fresh root for each
        // iteration.
        state.PauseTiming();
        QTemporaryDir root;
        const QString apps = root.filePath(QStringLiteral("Apps"));
        layOut(apps, 100);
        // Unlike the library-screen benchmark, this builder has a Codesign, so each rebuild is
        // also sealed.
        SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false),
                                        std::make_shared<SiteAppCore::Codesign>(),
                                        QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                                        maker,
                                        root.filePath(QStringLiteral("support")),
                                        false,
                                        std::nullopt,
                                        root.filePath(QStringLiteral("caches")),
                                        root.filePath(QStringLiteral("preferences"))};
        const std::chrono::seconds timeout(5);
        Tarvock::TarvockModel model(builder, apps,
                                    SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
                                    HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
        if (model.outdated().size() != 100) {
            state.SkipWithError("the library did not list 100 outdated apps");
            // Returning after SkipWithError ends the benchmark without updating anything.
            return;
        }
        std::stop_source stop;
        // The probe runs on a pool thread until a stop is requested below, so it watches exactly
        // the span of the update.
        QFuture<Tarvock::Responsiveness> probe = QtConcurrent::run(
            [token = stop.get_token()] { return Tarvock::watchResponsiveness(QStringLiteral("update all"), 60, token); });
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        // While the local loop runs, the GUI thread keeps serving events, which is what the probe
        // measures. The loop is entered only if the update has not already finished, and it quits
        // when the watcher reports finished.
        const QFuture<void> update = model.updateAll();
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(update);
        if (!update.isFinished())
            loop.exec();
        // Wall time of the update alone, kept as a counter beside the benchmark's own real-time
        // figure.
        const double seconds = double(clock.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        // The stop must be requested before waiting, or the probe would not return and result()
        // would block.
        stop.request_stop();
        probe.waitForFinished();
        // The run counts as whole only when the update finished, nothing is left outdated and the
        // model reports no making problem.
        if (!update.isFinished() || !model.outdated().isEmpty() || model.makeProblem())
            state.SkipWithError("not every app was updated");
        state.counters["seconds"] = seconds;
        // The probe's longest stall is in seconds, so multiplying by 1000 gives milliseconds; for
        // example, 0.045 becomes 45.
        state.counters["longest_stall_ms"] = probe.result().longestStall * 1000;
        state.ResumeTiming();
    }
}
// A single iteration, since each one rebuilds and seals 100 apps.
BENCHMARK(BM_UpdateAllHundredOutdatedApps)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The test host and the bundle path are set before the application object is created.
    Platform::TestHost::setActive(true);
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_TEST_BUNDLE));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
