/*
 * Measures how long the new-app form takes to follow a finished site look-up and paint its next
 * frame. A model over a temporary root opens a draft. In each round, with timing paused, the draft
 * is marked as looking and pending work is drained. Then, timed, a result that changes every round
 * is applied through modifyDraft and the form is rendered into one reused image.
 */
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/record/AppSpec.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/MainView.h"

#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <benchmark/benchmark.h>

#include "WindowBenchMain.h"

using namespace Tarvock;

namespace {

// A look-up's result as the model applies it: one change of the draft
// with the site's address, name and icon, and the look-up ended.
void applyResult(TarvockModel &model, int round)
{
    // Odd and even rounds alternate between two names and two addresses, so every round really
    // changes the draft.
    const QString name = round % 2 ? QStringLiteral("Fernpedia") : QStringLiteral("Fern Encyclopedia Online");
    const QUrl address(round % 2 ? QStringLiteral("https://fernpedia.example/") : QStringLiteral("https://ferns.example/"));
    model.modifyDraft([&](TarvockModel::Draft &draft) {
        draft.looking = false;
        // Rounds 3, 6, 9 and so on record a noAnswer problem; all other rounds clear it, so the
        // problem display also changes.
        draft.problem = round % 3 ? std::nullopt : std::optional(SiteAppCore::LookupProblem::noAnswer);
        draft.spec.address = address.toString();
        draft.typed = address.host();
        draft.spec.name = name;
        draft.icon = SiteAppCore::IconChoice::letterIcon(address, name);
    });
}

// The new-app form over a draft waiting for its look-up: the result comes
// in, the form follows it and paints its next frame.
void lookUpResultFrame(benchmark::State &state)
{
    QTemporaryDir root;
    const SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(false), nullptr,
                                          QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"),
                                          QStringLiteral("com.quelmerid.harbrix.tarvock"),
                                          root.filePath(QStringLiteral("support")), false, std::nullopt, {}, {}};
    const std::chrono::seconds timeout(1);
    TarvockModel model(builder, root.filePath(QStringLiteral("Apps")),
                       SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
                       HarbrixUI::MacCalls{}, std::nullopt, root.filePath(QStringLiteral("defaults.ini")));
    const SiteAppCore::AppSpec spec(QStringLiteral("fernpedia-a1b2c3"), QStringLiteral("fernpedia"),
                                    QStringLiteral("https://fernpedia.example"));
    model.openDraft(spec, SiteAppCore::MadeApp{}, std::nullopt);
    model.modifyDraft([](TarvockModel::Draft &draft) { draft.keepsIconOf.reset(); });
    NewAppView form(&model);
    form.resize(MainView::contentSize());
    form.show();
    // The form is rendered once before the loop, so the timed rounds do not include its first
    // paint.
    QImage canvas(form.size(), QImage::Format_ARGB32_Premultiplied);
    form.render(&canvas);
    int round = 0;
    for (auto _ : state) {
        // Resetting to looking, waiting for pool work and delivering posted events all happen
        // untimed. Only applying the result and the frame are measured.
        state.PauseTiming();
        model.modifyDraft([](TarvockModel::Draft &draft) { draft.looking = true; });
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        applyResult(model, ++round);
        // Layout requests posted by the draft change are delivered first, so the frame shows the
        // new layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form.render(&canvas);
    }
}
BENCHMARK(lookUpResultFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWindowBenchmarks(argc, argv);
}
