/*
 * Measures the gallery's search field: one keystroke answered by the grid, with and without
 * painting the grid's viewport. One Gallery of 500 generated starter sites is built per process
 * and shared by both benchmarks. Its constructor waits for the model to draw the plates, so later
 * plate drawing does not land in the measured keystrokes. The loop types "notes 1" one letter per
 * iteration, then takes it back one letter at a time, and repeats.
 */
#include "HarbrixUI/controls/GlassField.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/MainView.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "WindowBenchMain.h"

using namespace Tarvock;
using SiteAppCore::GalleryPack;

namespace {

// Five hundred starter sites in nine groups, with their plates drawn.
struct Gallery
{
    QTemporaryDir root;
    std::unique_ptr<TarvockModel> model;

    Gallery()
    {
        const QString words[] = {QStringLiteral("Mail"),  QStringLiteral("Chat"),  QStringLiteral("Notes"),
                                 QStringLiteral("Docs"),  QStringLiteral("Tasks"), QStringLiteral("Music"),
                                 QStringLiteral("News"),  QStringLiteral("Photo"), QStringLiteral("Cloud"),
                                 QStringLiteral("Code")};
        const QString groups[] = {QStringLiteral("ai"),   QStringLiteral("work"),   QStringLiteral("tasks"),
                                  QStringLiteral("mail"), QStringLiteral("chat"),   QStringLiteral("social"),
                                  QStringLiteral("media"), QStringLiteral("reading"), QStringLiteral("code")};
        GalleryPack pack;
        pack.version = 1;
        for (int index = 0; index < 500; ++index) {
            GalleryPack::Entry entry;
            const QString word = words[index % 10];
            entry.id = QStringLiteral("site-%1").arg(index);
            entry.v = 1;
            entry.name = QStringLiteral("%1 %2").arg(word).arg(index);
            entry.group = groups[index % 9];
            entry.address = QStringLiteral("https://%1%2.example/start").arg(word.toLower()).arg(index);
            entry.line = QStringLiteral("%1 in a window of its own").arg(word);
            pack.entries.append(entry);
        }
        const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false), nullptr,
                                              QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                                              QStringLiteral("com.quelmerid.harbrix.tarvock"),
                                              root.filePath(QStringLiteral("support")), false, std::nullopt, {}, {}};
        const std::chrono::seconds timeout(1);
        model = std::make_unique<TarvockModel>(
            builder, root.filePath(QStringLiteral("Apps")),
            SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
            HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
        model->setGallery(TarvockModel::Gallery{pack, root.filePath(QStringLiteral("gallery"))});
        const QDeadlineTimer deadline(30'000);
        // Stops once 500 plates are ready or after 30 seconds. Events are processed in 20 ms
        // slices so the plate drawing can deliver its results.
        while (model->galleryPlates().size() < 500 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

Gallery &gallery()
{
    // A function-local static: built on the first call only and kept until exit, so the 500 plates
    // are drawn once for both benchmarks.
    static Gallery shared;
    return shared;
}

// What the user types and takes back, one key at a time.
const QString typed = QStringLiteral("notes 1");

// One keystroke in the search field: a letter typed, or taken back once the
// text is all there, and the grid answering it.
void keystroke(benchmark::State &state, bool paint)
{
    TarvockModel &model = *gallery().model;
    GalleryScreen screen(&model);
    screen.resize(MainView::contentSize());
    screen.show();
    // Lets the first layout and any posted work settle before timing starts.
    QCoreApplication::processEvents();
    QWidget *viewport = screen.grid()->scrollArea()->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    QLineEdit *editor = screen.field()->editor();
    // The number of letters currently in the field. One full type-and-erase cycle is 14 iterations
    // for the 7-character text.
    qsizetype length = 0;
    bool typing = true;
    for (auto _ : state) {
        if (typing) {
            editor->insert(typed.at(length++));
            // After the seventh letter, length equals the text's size and typing switches to
            // taking back.
            typing = length < typed.size();
        } else {
            editor->backspace();
            // When the field is empty again, length is 0 and typing starts over.
            typing = --length == 0;
        }
        if (paint)
            viewport->render(&frame);
    }
    // Reports the gallery's size, 500 entries, next to the timings.
    state.counters["sites"] = double(model.gallery()->pack.entries.size());
}

void keystrokeAnswered(benchmark::State &state)
{
    keystroke(state, false);
}
BENCHMARK(keystrokeAnswered)->Unit(benchmark::kMicrosecond);

void keystrokeAndFrame(benchmark::State &state)
{
    keystroke(state, true);
}
BENCHMARK(keystrokeAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
