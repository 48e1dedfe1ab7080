#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
#include "SiteAppCore/files/Files.h"
#include "SiteAppCore/record/TarvockWords.h"

#include <QtConcurrent>

#include <exception>

namespace Tarvock {

namespace {

namespace Words = SiteAppCore::TarvockWords;
using SiteAppCore::MadeApp;

QFuture<void> finished()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

QFuture<std::optional<bool>> TarvockModel::quitIfRunning(const MadeApp &app)
{
    if (!m_running.contains(app.bundleId))
        return QtFuture::makeReadyFuture(std::optional<bool>(false));
    // An app that ended on its own since it was listed is not running: it
    // has nothing to quit.
    if (m_processes.of && m_processes.of(app.bundle).isEmpty()) {
        runningChanged(app.bundleId, std::nullopt, false);
        return QtFuture::makeReadyFuture(std::optional<bool>(false));
    }
    return quitAndWait(app).then(this, [this, app](bool quit) -> std::optional<bool> {
        if (!quit) {
            setMakeProblem(Words::didntQuit(app.spec.name));
            return std::nullopt;
        }
        runningChanged(app.bundleId, std::nullopt, false);
        return true;
    });
}

QFuture<void> TarvockModel::ask(Ask::Kind kind, const MadeApp &app)
{
    const SiteAppCore::AppBuilder builder = m_builder;
    const QString bundleId = app.bundleId;
    return HarbrixKit::whenDone(QtConcurrent::run([builder, bundleId] { return builder.websiteDataSize(bundleId); }),
                                this, [this, kind, app](qint64 size) { setAsking(Ask{kind, app, size}); });
}

QFuture<void> TarvockModel::confirmAsk()
{
    if (!m_asking)
        return finished();
    const Ask ask = *m_asking;
    // An app is never cleared or trashed under another operation on it; the question stays.
    if (isBusy(ask.app.bundleId))
        return finished();
    setAsking(std::nullopt);
    setMakeProblem(std::nullopt);
    // The app as it is now: a save since the question may have renamed it.
    const MadeApp app = listed(ask.app.bundleId).value_or(ask.app);
    hold(app.bundleId);
    return HarbrixKit::whenDone(quitIfRunning(app), this, [this, kind = ask.kind, app](std::optional<bool> quit) {
        if (!quit) {
            release(app.bundleId);
            return;
        }
        bool failed = false;
        try {
            if (kind == Ask::Kind::trash)
                m_builder.moveToTrash(app, m_trashLogins);
            else
                m_builder.clearWebsiteData(app.bundleId);
        } catch (const std::exception &) {
            failed = true;
        }
        // The form of a trashed app closes, also when removing its settings
        // failed after the app itself went.
        if (kind == Ask::Kind::trash && m_editing && m_editing->bundleId == app.bundleId
            && !m_builder.files->exists(app.bundle))
            leaveDraft();
        if (failed)
            setMakeProblem(Words::makeFailed(Words::cantWrite()));
        reload();
        // A trashed app is never opened again; one quit for its clearing is.
        if (kind == Ask::Kind::clear && *quit)
            openApp(app);
        release(app.bundleId);
    });
}

} // namespace Tarvock
