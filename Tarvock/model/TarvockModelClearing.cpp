#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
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
    // An app is never cleared or trashed under its own save or update; the question stays.
    if (isBusy(ask.app.bundleId))
        return finished();
    setAsking(std::nullopt);
    setMakeProblem(std::nullopt);
    return HarbrixKit::whenDone(quitIfRunning(ask.app), this, [this, ask](std::optional<bool> quit) {
        if (!quit)
            return;
        const QString cantWrite = Words::makeFailed(Words::cantWrite());
        if (ask.kind == Ask::Kind::trash) {
            try {
                m_builder.moveToTrash(ask.app, m_trashLogins);
                if (m_editing && m_editing->bundleId == ask.app.bundleId)
                    leaveDraft();
            } catch (const std::exception &) {
                setMakeProblem(cantWrite);
            }
            reload();
            return;
        }
        try {
            m_builder.clearWebsiteData(ask.app.bundleId);
        } catch (const std::exception &) {
            setMakeProblem(cantWrite);
        }
        reload();
        if (*quit)
            m_calls.open(QUrl::fromLocalFile(ask.app.bundle));
    });
}

} // namespace Tarvock
