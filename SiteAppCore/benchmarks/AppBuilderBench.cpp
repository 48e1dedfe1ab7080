// Making an app from the shipped template into a temporary apps folder:
// copy, write, seal, check and move, with the shipped codesign tool.
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/making/AppBuilder.h"
#include "SiteAppCore/making/Codesign.h"

#include "Platform/Bundle.h"
#include "Platform/TestHost.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace SiteAppCore;

// Every folder the builder writes into lies inside one QTemporaryDir, which is deleted when the
// benchmark function returns.
static void makeApp(benchmark::State &state)
{
    QTemporaryDir root;
    const auto files = std::make_shared<DiskFiles>(false);
    // The builder uses the shipped Codesign and the Shell.app template from the test bundle; the
    // support, caches and preferences folders are named inside the temporary root.
    const AppBuilder builder{files,
                             std::make_shared<Codesign>(),
                             QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                             QStringLiteral("com.quelmerid.harbrix.tarvock"),
                             root.filePath(QStringLiteral("support")),
                             false,
                             std::nullopt,
                             root.filePath(QStringLiteral("caches")),
                             root.filePath(QStringLiteral("preferences"))};
    const AppSpec spec(QStringLiteral("mail-x1y2z3"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.com"));
    // A 200 KiB run of filler bytes serves as the icon data.
    const QByteArray icon(200 * 1024, 'i');
    // Each iteration makes the same spec into the same Apps folder; DoNotOptimize keeps the result
    // of make.
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.make(spec, icon, root.filePath(QStringLiteral("Apps"))));
}
BENCHMARK(makeApp)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The host is marked as a test host and the main bundle path points at the test bundle, so
    // Platform::Bundle::main lookups made while building resolve there.
    Platform::TestHost::setActive(true);
    Platform::Bundle::setMainPathForTests(QStringLiteral(TARVOCK_TEST_BUNDLE));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
