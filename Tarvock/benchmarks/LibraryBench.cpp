// Listing a library of 500 made apps, the way the model reloads it.
#include "Platform/PropertyList.h"
#include "Platform/TestHost.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/record/MadeBy.h"
#include "Tarvock/model/TarvockModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The maker written into every bundle's made-by record and used as the prefix of its bundle
// identifier.
const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

void writeFile(const QString &path, const QByteArray &data)
{
    // Creates any missing parent directories. A failed open writes nothing and is not reported
    // here; the count check after the model is built catches it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

void BM_ReloadFiveHundredApps(benchmark::State &state)
{
    QTemporaryDir root;
    const QString apps = root.filePath(QStringLiteral("Apps"));
    const auto files = std::make_shared<SiteAppCore::DiskFiles>(false);
    SiteAppCore::AppBuilder builder{files, nullptr, QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                                    maker, root.filePath(QStringLiteral("support")), false, std::nullopt, {}, {}};
    // Made from the shipped template, so none of them is outdated.
    const QString shell = builder.shellVersion();
    for (int i = 0; i < 500; ++i) {
        const QString id = QStringLiteral("site%1-a1b2c3").arg(i);
        const QString name = QStringLiteral("Site %1").arg(i);
        // For example, i = 7 gives id "site7-a1b2c3", bundle "Apps/Site 7.app" and bundle
        // identifier maker + ".app.site7-a1b2c3".
        const QString bundle = apps + u'/' + name + QStringLiteral(".app");
        const QVariantMap madeBy{{SiteAppCore::MadeBy::makerKey(), maker},
                                 {QStringLiteral("id"), id},
                                 {QStringLiteral("shell"), shell}};
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), maker + QStringLiteral(".app.") + id},
                               {SiteAppCore::MadeBy::key(), madeBy}};
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
        writeFile(bundle + QStringLiteral("/Contents/Resources/seed.json"),
                  *SiteAppCore::AppSpec(id, name, QStringLiteral("https://site%1.example").arg(i)).toJson());
    }
    const std::chrono::seconds timeout(5);
    Tarvock::TarvockModel model(builder, apps,
                                SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
                                HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
    // The constructor has already listed the library once. With any other count the run is marked
    // as an error and the timing loop is not entered.
    if (model.apps().size() != 500)
        state.SkipWithError("the library did not list 500 apps");
    for (auto _ : state) {
        // Each iteration times a complete reload of all 500 bundles from disk. DoNotOptimize keeps
        // the result from being discarded.
        model.reload();
        benchmark::DoNotOptimize(model.apps().size());
    }
}
BENCHMARK(BM_ReloadFiveHundredApps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Platform::TestHost::setActive(true);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
