/*
 * Updates made apps in three ways: one app, quitting it first and reopening it after; one app with
 * a gallery fix; or every app that is outdated or has a fix. All three funnel into updateApps. It
 * makes an UpdateRun that shares one builder and a promise, and updateNext then walks the list one
 * app at a time: it builds on a worker thread and continues in the model's context. The m_building
 * set keeps two operations off the same app. An update that meets a held app parks itself in
 * m_whenFree and resumes when release runs. Progress, per-app marks and the skipped-apps line are
 * published through setters.
 */
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
#include "SiteAppCore/making/GalleryApps.h"
#include "SiteAppCore/record/TarvockWords.h"

#include <QPromise>
#include <QtConcurrent>

namespace Tarvock {

namespace {

namespace Words = SiteAppCore::TarvockWords;
using HarbrixUI::StateFace;
using SiteAppCore::MadeApp;

QFuture<void> finished()
{
    // An already finished future for early exits, so callers can chain on it in every case.
    return QtFuture::makeReadyFuture();
}

} // namespace

// One run's keyring request, whose answer serves each of its apps, and the
// apps it updated.
struct TarvockModel::UpdateRun
{
    // Copied into each app's task, so all apps of one run share its single keyring request.
    SiteAppCore::AppBuilder builder;
    QList<MadeApp> updated;
    // Finished once, by updateNext after the last index, carrying the apps that were updated.
    QPromise<QList<MadeApp>> done;
};

void TarvockModel::setUpdating(const std::optional<Progress> &progress)
{
    store(m_updating, progress, &TarvockModel::updatingChanged);
}

void TarvockModel::setUpdateMarks(const QHash<QString, StateFace> &marks)
{
    store(m_updateMarks, marks, &TarvockModel::updateMarksChanged);
}

void TarvockModel::setSkippedLine(const std::optional<QString> &line)
{
    store(m_skippedLine, line, &TarvockModel::skippedLineChanged);
}

void TarvockModel::markUpdate(const QString &bundleId, StateFace face)
{
    // Apps missing from the current marks are ignored, so marking never adds an entry.
    if (!m_updateMarks.contains(bundleId))
        return;
    // Changes a copy and hands it to the setter, which replaces the whole table.
    QHash<QString, StateFace> marks = m_updateMarks;
    marks.insert(bundleId, face);
    setUpdateMarks(marks);
}

bool TarvockModel::isBusy(const QString &bundleId) const
{
    return m_building.contains(bundleId);
}

void TarvockModel::hold(const QString &bundleId)
{
    m_building.insert(bundleId);
}

void TarvockModel::release(const QString &bundleId)
{
    m_building.remove(bundleId);
    // What waits runs once the releasing operation has applied all of its outcome.
    for (const std::function<void()> &then : m_whenFree.take(bundleId))
        QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
}

std::optional<MadeApp> TarvockModel::listed(const QString &bundleId) const
{
    for (const MadeApp &app : m_apps) {
        if (app.bundleId == bundleId)
            return app;
    }
    return std::nullopt;
}

// Applies a newer gallery entry to a copy of the app's spec. The result is nullopt without a
// gallery or a newer entry. It decides candidacy and also feeds the task.
std::optional<SiteAppCore::AppSpec> TarvockModel::fixedSpec(const MadeApp &app) const
{
    if (!m_gallery)
        return std::nullopt;
    const std::optional<SiteAppCore::GalleryPack::Entry> entry = SiteAppCore::GalleryApps::newerEntry(app.spec, m_gallery->pack);
    if (!entry)
        return std::nullopt;
    SiteAppCore::AppSpec spec = app.spec;
    SiteAppCore::GalleryApps::applyGalleryFix(*entry, false, spec);
    return spec;
}

// Runs on a worker thread. It rebuilds an outdated app first, then saves the fixed spec onto the
// rebuilt app. Any exception becomes false.
bool TarvockModel::updateTask(MadeApp app, bool outdated, const SiteAppCore::AppBuilder &builder,
                              const std::optional<SiteAppCore::AppSpec> &fixed)
{
    try {
        if (outdated)
            app = builder.rebuild(app);
        if (fixed)
            (void)builder.save(*fixed, app, std::nullopt);
        return true;
    } catch (...) {
        return false;
    }
}

QFuture<void> TarvockModel::updateApp(const MadeApp &app)
{
    // Refused while a run is active or while another operation holds the app.
    if (m_updating || isBusy(app.bundleId))
        return finished();
    // Held while the app quits, so a second press cannot start another update of it.
    hold(app.bundleId);
    // A nullopt result from quitIfRunning aborts the update. Otherwise the value says whether the
    // app was running, which decides the reopen.
    return quitIfRunning(app)
        .then(this,
              [this, app](std::optional<bool> quit) {
                  // Released before updateApps: updateNext would otherwise find the app held by
                  // this same call and wait on it forever.
                  release(app.bundleId);
                  if (!quit)
                      return finished();
                  setSkippedLine(std::nullopt);
                  return updateApps({app}).then(this, [this, app, wasRunning = *quit](const QList<MadeApp> &updated) {
                      reload();
                      if (ruleHelper)
                          ruleHelper();
                      if (wasRunning)
                          openApp(app);
                      // Last, over a notice that the app did not open.
                      tellIfPasskeysOff(updated);
                  });
              })
        .unwrap();
}

QFuture<void> TarvockModel::updateWithGalleryFix(const MadeApp &app)
{
    if (m_updating || isBusy(app.bundleId) || !fixedSpec(app))
        return finished();
    // Progress starts at 0 of 1, and updateNext raises it to 1 of 1 when the app finishes.
    setUpdating(Progress{0, 1});
    return updateApps({app}).then(this, [this](const QList<MadeApp> &updated) {
        setUpdating(std::nullopt);
        reload();
        tellIfPasskeysOff(updated);
    });
}

QFuture<void> TarvockModel::updateAll()
{
    if (m_updating)
        return finished();
    QList<MadeApp> candidates;
    for (const MadeApp &app : std::as_const(m_apps)) {
        // An app whose own build runs is left to it.
        if (isBusy(app.bundleId))
            continue;
        // Candidates are apps that are outdated or have a gallery fix.
        if (m_outdated.contains(app.bundleId) || fixedSpec(app))
            candidates.append(app);
    }
    // The plan splits the candidates using the running apps. The skipped apps' names become the
    // notice line below.
    const SiteAppCore::UpdatePlan plan = SiteAppCore::UpdatePlan::make(candidates, m_running);

    QStringList skipped;
    for (const MadeApp &app : plan.skipped)
        skipped.append(app.spec.name);
    setSkippedLine(skipped.isEmpty() ? std::nullopt : std::optional<QString>(Words::skippedOpenApps(skipped)));
    setUpdating(Progress{0, int(plan.update.size())});
    QHash<QString, StateFace> marks;
    for (const MadeApp &app : plan.update)
        marks.insert(app.bundleId, StateFace::waiting());
    // Each planned app starts as waiting; updateNext turns it to working, then to done or
    // needsAction.
    setUpdateMarks(marks);

    return updateApps(plan.update).then(this, [this](const QList<MadeApp> &updated) {
        setUpdating(std::nullopt);
        reload();
        if (ruleHelper)
            ruleHelper();
        tellIfPasskeysOff(updated);
    });
}

QFuture<QList<MadeApp>> TarvockModel::updateApps(const QList<MadeApp> &apps)
{
    // Clears an earlier problem; a failed app in this run sets it again.
    setMakeProblem(std::nullopt);
    // Shared, so the run outlives this call and stays alive through each callback and parked
    // continuation.
    auto run = std::make_shared<UpdateRun>();
    run->builder = forOneRequest();
    run->done.start();
    QFuture<QList<MadeApp>> future = run->done.future();
    updateNext(apps, 0, run);
    return future;
}

void TarvockModel::updateNext(const QList<MadeApp> &apps, qsizetype index, std::shared_ptr<UpdateRun> run)
{
    // Past the last index, the updated list is delivered and the future completes.
    if (index >= apps.size()) {
        run->done.addResult(run->updated);
        run->done.finish();
        return;
    }
    const QString bundleId = apps.at(index).bundleId;
    // A save, clearing or Trash move of the app that runs now goes first.
    if (isBusy(bundleId)) {
        m_whenFree[bundleId].append([this, apps, index, run] { updateNext(apps, index, run); });
        return;
    }
    // The app as it is now: saved, renamed or moved to the Trash since the run began.
    const std::optional<MadeApp> current = listed(bundleId);
    if (!current) {
        // An app that is gone still counts toward progress, so done reaches total.
        if (m_updating)
            setUpdating(Progress{m_updating->done + 1, m_updating->total});
        updateNext(apps, index + 1, run);
        return;
    }
    const MadeApp app = *current;
    markUpdate(app.bundleId, StateFace::working());
    const bool outdated = m_outdated.contains(app.bundleId);
    const std::optional<SiteAppCore::AppSpec> fixed = fixedSpec(app);
    const SiteAppCore::AppBuilder builder = run->builder;
    // Held for the build, so a save, clearing or Trash move of this app waits until it ends.
    hold(app.bundleId);
    const QFuture<bool> task =
        QtConcurrent::run([app, outdated, builder, fixed] { return updateTask(app, outdated, builder, fixed); });
    HarbrixKit::whenDone(task, this, [this, apps, index, run, app](bool updated) {
        release(app.bundleId);
        markUpdate(app.bundleId, updated ? StateFace::done() : StateFace::needsAction());
        if (updated)
            run->updated.append(app);
        else
            setMakeProblem(Words::makeFailed(Words::cantWrite()));
        if (m_updating)
            setUpdating(Progress{m_updating->done + 1, m_updating->total});
        updateNext(apps, index + 1, run);
    });
}

} // namespace Tarvock
