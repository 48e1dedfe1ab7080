/*
 * Measures how long the library screen takes to build and paint its first frame over 500 made
 * apps, and how long one scroll step takes to repaint. A single Library of bundles on disk is
 * built on first use and shared by both benchmarks through library(). settle() and arrive() drain
 * the global thread pool and pump the event loop, so that background icon loads reach the view
 * outside the timed work.
 */
#include "Platform/PropertyList.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/MadeBy.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppList.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <benchmark/benchmark.h>

#include "WindowBenchMain.h"

using namespace Tarvock;

namespace {

const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

// Creates the parent folders first. A file that fails to open is left unwritten without any
// report, so a later read finds it missing.
void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

// Five hundred made apps in a folder, listed by a model.
struct Library
{
    // Holds every bundle and the model's files, and is removed with them when the Library is
    // destroyed. For the static instance, that happens at process exit.
    QTemporaryDir root;
    std::unique_ptr<TarvockModel> model;

    Library()
    {
        const QString apps = root.filePath(QStringLiteral("Apps"));
        // One letter icon is made here and written into every bundle. If icns yields nothing, each
        // bundle gets an empty AppIcon.icns.
        const QByteArray icon = SiteAppCore::IconMaker::icns(SiteAppCore::IconChoice::letterIcon(
                                                                 QUrl(QStringLiteral("https://site.example")), QStringLiteral("S")))
                                    .value_or(QByteArray());
        const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false), nullptr,
                                              QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                                              maker, root.filePath(QStringLiteral("support")), false, std::nullopt,
                                              {}, {}};
        // Made from the shipped template, so none of them is outdated.
        const QString shell = builder.shellVersion();
        // Bundle i gets id "app<i>", folder "App <i>.app" and identifier maker + ".app.app<i>".
        // For example, index 7 gives id "app7" in "App 7.app".
        for (int index = 0; index < 500; ++index) {
            const QString id = QStringLiteral("app%1").arg(index);
            const QString bundle = apps + QStringLiteral("/App %1.app").arg(index);
            const QVariantMap madeBy{{SiteAppCore::MadeBy::makerKey(), maker}, {QStringLiteral("id"), id},
                                     {QStringLiteral("shell"), shell}};
            const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), maker + QStringLiteral(".app.") + id},
                                   {QStringLiteral("CFBundleExecutable"), QStringLiteral("Shell")},
                                   {SiteAppCore::MadeBy::key(), madeBy}};
            write(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
            const SiteAppCore::AppSpec spec(id, QStringLiteral("App %1").arg(index),
                                            QStringLiteral("https://site%1.example/start").arg(index));
            write(bundle + QStringLiteral("/Contents/Resources/seed.json"), *spec.toJson());
            write(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), icon);
        }
        const std::chrono::seconds timeout(1);
        // The site look-up is given a one-second timeout. reload() then lists the 500 bundles, so
        // both benchmarks start from a filled model.
        model = std::make_unique<TarvockModel>(
            builder, apps, SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
            HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
        model->reload();
    }
};

// Lets the icon loads under way come back to the GUI thread, as the
// application's event loop would between frames.
void settle()
{
    // waitForDone blocks until every task in the global pool has ended, and only then does
    // processEvents deliver their queued results. Calling them in the other order would miss
    // results posted after the events were processed.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Runs the event loop until the rows' entrance is over, so that scrolling
// paints rows as they stay.
void arrive()
{
    QElapsedTimer clock;
    clock.start();
    // Pumps for a fixed 800 ms in 10 ms steps. This span, not any signal from the view, is what
    // decides that the entrance is over.
    while (clock.elapsed() < 800) {
        settle();
        QThread::msleep(10);
    }
}

Library &library()
{
    // A function-local static, built once on the first call and shared by both benchmarks, so the
    // 500 bundles are written only once per process.
    static Library shared;
    return shared;
}

// The library screen over 500 listed apps: built, laid out and its first
// frame painted.
void firstFrame(benchmark::State &state)
{
    Library &apps = library();
    // Allocated once outside the loop, so the image allocation is not part of the timing.
    QImage canvas(MainView::contentSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        LibraryView view(apps.model.get());
        view.resize(MainView::contentSize());
        view.show();
        view.render(&canvas);
        // Settling runs with the timer paused, so icon loads started by this view are not counted,
        // yet they still finish before the view is destroyed at the end of the iteration.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["apps"] = double(apps.model->apps().size());
}
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scroll step of a row's height through the list, repainting the screen.
void scrollFrame(benchmark::State &state)
{
    Library &apps = library();
    LibraryView view(apps.model.get());
    view.resize(MainView::contentSize());
    view.show();
    // The entrance runs before any timing, so each measured step paints rows that are already in
    // place.
    arrive();
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.list()->verticalScrollBar();
    for (auto _ : state) {
        // Advances by 64 pixels and wraps to the top when the next step would pass the maximum.
        // For example, with maximum 1000 and value 960, 1024 > 1000, so the value goes to 0.
        bar->setValue(bar->value() + 64 > bar->maximum() ? 0 : bar->value() + 64);
        // Only the list's viewport is rendered, not the whole screen around it.
        view.list()->viewport()->render(&canvas);
    }
    state.counters["rows"] = double(view.rows().size());
}
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
