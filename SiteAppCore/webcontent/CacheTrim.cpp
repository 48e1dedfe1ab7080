/*
 * Carries out one trim of a made app's web disk cache and resolves a QFuture with what happened.
 * run measures the web folder on a worker thread. Back on the GUI thread, shouldTrim compares that
 * size with the cap and with the marker file's modification time. A trim then waits for the page
 * through waitForPage, asks the View to remove the disk cache, rewrites the marker and measures
 * again. One shared Trim carries the state between these asynchronous steps, and each continuation
 * holds a TrimPointer, so the state lives until the last step has run.
 */
#include "SiteAppCore/webcontent/CacheTrim.h"

#include "Platform/FileTree.h"
#include "Platform/UserFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

#include <memory>

namespace SiteAppCore::CacheTrim {

namespace {

// Counted by waitForPage; with secondPause this bounds the wait for a loading page to about 30
// seconds.
constexpr int waitPasses = 30;

struct Trim
{
    View &view;
    Places places;
    qint64 cap = 0;
    QDateTime now;
    Pause pause;
    QPromise<std::optional<Result>> promise;
    // Set by the first measurement and reported as both before and after when no trim happens.
    qint64 before = 0;
};

using TrimPointer = std::shared_ptr<Trim>;

void finish(const TrimPointer &trim, const Result &result)
{
    // The result goes in before finish, so the future finishes holding it.
    trim->promise.addResult(std::optional<Result>(result));
    trim->promise.finish();
}

std::optional<QDateTime> markerDate(const QString &marker)
{
    const QFileInfo info(marker);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    // A missing marker or an invalid time gives no date, which shouldTrim treats as never trimmed.
    return modified.isValid() ? std::optional(modified) : std::nullopt;
}

void writeMarker(const QString &marker)
{
    try {
        Platform::FileTree::makeFolders(QFileInfo(marker).path());
    } catch (const std::exception &) {
        // Without the folders no marker is written, so the next run sees no last trim and trims
        // again whenever the folder is over the cap.
        return;
    }
    QFile file(marker);
    // Opening with truncation creates the file or updates an existing one's modification time,
    // which is the date markerDate reads back.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

// The store removes its own files: a live engine keeps them open and indexed.
void trimNow(const TrimPointer &trim)
{
    trim->view.removeData(types, [trim] {
        writeMarker(trim->places.marker);
        // The folder is measured again off the GUI thread, and the continuation returns to qApp's
        // thread to resolve the promise with trimmed set.
        QtConcurrent::run(folderSize, trim->places.webFolder)
            .then(qApp, [trim](qint64 after) { finish(trim, {trim->before, after, true}); });
    });
}

// Passes of at most a second each while the page loads; a page still loading
// after the last one is left alone until the next run.
void waitForPage(const TrimPointer &trim, int pass)
{
    // Trimming happens only here, at the last pass, because a page that is not loading makes the
    // passes below recurse without pausing. Example: loading ends after 3 pauses, so passes 3 to
    // 29 recurse at once and pass 30 trims.
    if (pass == waitPasses) {
        if (trim->view.isLoading())
            finish(trim, {trim->before, trim->before, false});
        else
            trimNow(trim);
        return;
    }
    if (!trim->view.isLoading()) {
        waitForPage(trim, pass + 1);
        return;
    }
    trim->pause([trim, pass] { waitForPage(trim, pass + 1); });
}

} // namespace

Places places(const QString &bundleId)
{
    const QString id = bundleId.isEmpty() ? QStringLiteral("tarvock-app") : bundleId;
    const QString webFolder = Platform::UserFolders::caches() + u'/' + id + QStringLiteral("/WebKit");
    return {webFolder, Platform::UserFolders::applicationSupport() + u'/' + id + QStringLiteral("/CacheTrimmed")};
}

bool shouldTrim(const std::optional<QDateTime> &lastTrim, const QDateTime &now, qint64 sizeBytes, qint64 cap)
{
    // A size equal to the cap is not over it.
    if (sizeBytes <= cap)
        return false;
    if (!lastTrim)
        return true;
    // abs makes a clock set back count like one moved forward. Example: a trim 23 hours ago gives
    // 82,800 seconds, below every's 86,400, so no trim.
    return std::abs(double(lastTrim->msecsTo(now)) / 1000.0) >= every;
}

qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    Platform::FileTree::walk(folder, [&total](const QString &, const struct stat &status) {
        if (!S_ISDIR(status.st_mode))
            total += qint64(status.st_blocks) * 512;
    });
    return total;
}

Pause secondPause()
{
    // The qApp context makes done run on the GUI thread.
    return [](std::function<void()> done) { QTimer::singleShot(1000, Qt::PreciseTimer, qApp, std::move(done)); };
}

QFuture<std::optional<Result>> run(View &view, const Places &places, qint64 cap, const QDateTime &now,
                                   const Pause &pause)
{
    // A store that is not persistent is never measured; the future is ready at once and holds no
    // result.
    if (!view.isPersistent())
        return QtFuture::makeReadyFuture(std::optional<Result>());

    auto trim = std::make_shared<Trim>(Trim{view, places, cap, now, pause, {}, 0});
    trim->promise.start();
    QFuture<std::optional<Result>> future = trim->promise.future();
    // .then with qApp brings the decision back to the GUI thread, where the View is called.
    QtConcurrent::run(folderSize, places.webFolder).then(qApp, [trim](qint64 before) {
        trim->before = before;
        if (!shouldTrim(markerDate(trim->places.marker), trim->now, before, trim->cap))
            finish(trim, {before, before, false});
        else
            waitForPage(trim, 0);
    });
    return future;
}

} // namespace SiteAppCore::CacheTrim
