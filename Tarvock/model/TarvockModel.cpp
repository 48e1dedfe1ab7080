/*
 * Holds everything the main window shows and applies changes to it. Most setters go through store,
 * which writes and signals only on a real change. reload gathers made apps from the current apps
 * folder and the earlier ones, keeps one app per cleaned bundle path, and sorts them by name. It
 * then recomputes the outdated set, the running set (live calls only) and the link claims.
 * setFolder records the current and earlier folders in the INI defaults file before reloading.
 * With live calls, a two-second poll feeds runningChanged, which starts a responsiveness probe
 * whenever a made app quits.
 */
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/config/StoreFolders.h"
#include "Platform/Bundle.h"
#include "Platform/Processes.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/DraftLookup.h"
#include "Tarvock/model/LookAhead.h"
#include "Tarvock/model/PackChecks.h"
#include "Tarvock/model/Responsiveness.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace Tarvock {

using SiteAppCore::MadeApp;
namespace Words = SiteAppCore::TarvockWords;

namespace {

const QString appsFolderKey = QStringLiteral("appsFolder");
// Holds the earlier apps folders; live reads it and setFolder writes it.
const QString appsFoldersBeforeKey = QStringLiteral("appsFoldersBefore");

// Every folder the model keeps passes through here, so "/a/b/" and "/a/./b" both become "/a/b" and
// compare equal.
QString folderPath(const QString &folder)
{
    return QDir::cleanPath(folder);
}

// The folder that holds `path`, as a person reads it.
QString holdingFolder(const QString &path)
{
    // With home /Users/x: a path directly in /Users/x gives "~", and one in /Users/x/Apps gives
    // "~/Apps". With a home of "/", only "/" itself becomes "~".
    const QString folder = QFileInfo(path).path();
    const QString home = QDir::homePath();
    if (folder == home)
        return QStringLiteral("~");
    if (home != u'/' && folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return folder;
}

QString bundlePath(const QString &bundle)
{
    // Resolves links to the real path; a bundle that no longer exists has no canonical path and
    // falls back to the cleaned text.
    const QString canonical = QFileInfo(bundle).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(bundle) : canonical;
}

} // namespace

TarvockModel::TarvockModel(SiteAppCore::AppBuilder builder, const QString &folder, SiteAppCore::SiteLookup lookup,
                           HarbrixUI::MacCalls calls, const std::optional<QString> &container, const QString &defaults,
                           QObject *parent)
    : QObject(parent)
    , m_builder(std::move(builder))
    , m_folder(folderPath(folder))
    , m_lookup(std::move(lookup))
    , m_calls(std::move(calls))
    , m_library{std::make_shared<SiteAppCore::DiskFiles>(false), m_builder}
    , m_defaults(defaults)
{
    HarbrixUI::MacCalls::guardModel(m_calls.isLive);
    // Without a container, m_claimsFile stays empty.
    if (container)
        m_claimsFile = *container + QStringLiteral("/LinkClaims/") + SiteAppCore::PasskeyAgent::bundleIdentifier()
                       + QStringLiteral(".json");
    if (m_calls.isLive)
        m_veerwin = veerwinStatus();
    // At this point the earlier folders and the gallery are still unset; live fills them in and
    // reloads again.
    reload();
    if (m_calls.isLive) {
        // Only live calls get real process functions; otherwise m_processes stays empty unless
        // setProcesses fills it.
        m_processes = liveProcesses();
        watchWorkspace();
    }
}

TarvockModel *TarvockModel::live(QObject *parent)
{
    const QString bundleId = SiteAppCore::PasskeyAgent::bundleIdentifier();
    const QString support = Platform::UserFolders::applicationSupport();
    // The debug flag of the builder is whether the bundle identifier ends in ".debug".
    SiteAppCore::AppBuilder builder{std::make_shared<SiteAppCore::DiskFiles>(true),
                                    std::make_shared<SiteAppCore::Codesign>(),
                                    Platform::Bundle::main().contentsPath() + QStringLiteral("/Helpers/Shell.app"),
                                    bundleId,
                                    support,
                                    bundleId.endsWith(QLatin1String(".debug")),
                                    SiteAppCore::PasskeyAgent::allowListAtFirstNeed(support),
                                    Platform::UserFolders::caches(),
                                    Platform::UserFolders::preferences()};
    const QString defaults = Platform::UserDefaults::path(bundleId);
    // One 10-second timeout serves both the fetcher and the look-up.
    const std::chrono::seconds timeout(10);
    auto *model = new TarvockModel(std::move(builder), defaultAppsFolder(defaults),
                                   SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout),
                                   HarbrixUI::MacCalls::live(),
                                   Platform::UserFolders::appGroupContainer(HarbrixKit::StoreFolders::appGroup()), defaults,
                                   parent);
    model->setGallery(PackChecks::currentGallery());
    // A missing key gives an empty list, which leaves the earlier folders empty.
    const QVariant before = QSettings(defaults, QSettings::IniFormat).value(appsFoldersBeforeKey);
    model->setEarlierFolders(before.toStringList());
    // Reloads so that apps in the earlier folders, unknown at construction, appear in the library.
    model->reload();
    return model;
}

TarvockModel::~TarvockModel() = default;

QString TarvockModel::defaultAppsFolder(const QString &defaults)
{
    const QVariant stored = QSettings(defaults, QSettings::IniFormat).value(appsFolderKey);
    // Only a non-empty string counts; a missing key, an empty value or another type falls back to
    // Applications/Tarvock in the user's folders.
    if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        return folderPath(stored.toString());
    return Platform::UserFolders::applications() + QStringLiteral("/Tarvock");
}

// Each of these setters goes through store, so writing the value already held emits nothing.
void TarvockModel::setMaking(bool making) { store(m_making, making, &TarvockModel::makingChanged); }
void TarvockModel::setScreen(Screen screen) { store(m_screen, screen, &TarvockModel::screenChanged); }
void TarvockModel::setOptionsTab(OptionsTab tab) { store(m_optionsTab, tab, &TarvockModel::optionsTabChanged); }
void TarvockModel::setGalleryGroup(const std::optional<QString> &group)
{
    store(m_galleryGroup, group, &TarvockModel::galleryGroupChanged);
}
void TarvockModel::setGalleryHover(const std::optional<QString> &id)
{
    store(m_galleryHover, id, &TarvockModel::galleryHoverChanged);
}
void TarvockModel::setTrashLogins(bool on) { store(m_trashLogins, on, &TarvockModel::trashLoginsChanged); }
void TarvockModel::setAsking(const std::optional<Ask> &ask) { store(m_asking, ask, &TarvockModel::askingChanged); }
void TarvockModel::setNotice(const std::optional<Notice> &notice) { store(m_notice, notice, &TarvockModel::noticeChanged); }
void TarvockModel::setFieldProblem(const std::optional<QString> &problem)
{
    store(m_fieldProblem, problem, &TarvockModel::fieldProblemChanged);
}
void TarvockModel::setDraft(const std::optional<Draft> &draft) { store(m_draft, draft, &TarvockModel::draftChanged); }
void TarvockModel::setEditing(const std::optional<MadeApp> &app) { store(m_editing, app, &TarvockModel::editingChanged); }
void TarvockModel::setApps(const QList<MadeApp> &apps) { store(m_apps, apps, &TarvockModel::appsChanged); }
void TarvockModel::setRunning(const QSet<QString> &running)
{
    store(m_running, running, &TarvockModel::runningSetChanged);
}
void TarvockModel::setMakeProblem(const std::optional<QString> &problem)
{
    store(m_makeProblem, problem, &TarvockModel::makeProblemChanged);
}
void TarvockModel::setJustMade(const std::optional<QString> &bundleId)
{
    store(m_justMade, bundleId, &TarvockModel::justMadeChanged);
}
void TarvockModel::setOutdated(const QSet<QString> &outdated)
{
    store(m_outdated, outdated, &TarvockModel::outdatedChanged);
}
void TarvockModel::setEarlierFolders(const QStringList &folders)
{
    // Paths are cleaned but duplicates are kept; setFolder removes them before calling here.
    QStringList paths;
    for (const QString &folder : folders)
        paths.append(folderPath(folder));
    store(m_earlierFolders, paths, &TarvockModel::earlierFoldersChanged);
}

void TarvockModel::setGallery(const std::optional<Gallery> &gallery)
{
    // Unlike the other setters, this one always signals. The search is rebuilt from the new pack,
    // or emptied without one, before the signal. The old value is passed on so the plates can be
    // compared against it.
    const std::optional<Gallery> old = m_gallery;
    m_gallery = gallery;
    m_gallerySearch = gallery ? SiteAppCore::GallerySearch(gallery->pack) : SiteAppCore::GallerySearch();
    emit galleryChanged();
    renderGalleryPlates(old);
}

void TarvockModel::modifyDraft(const std::function<void(Draft &)> &change)
{
    if (!m_draft)
        return;
    // The change works on a copy, and setDraft signals once, and only when the result differs.
    Draft next = *m_draft;
    change(next);
    setDraft(next);
}

void TarvockModel::reload()
{
    QList<MadeApp> found;
    QSet<QString> seen;
    // The current folder comes first, so when two folders hold the same cleaned bundle path, the
    // copy found there wins over the earlier folders' copies.
    QStringList folders{m_folder};
    folders.append(m_earlierFolders);
    for (const QString &folder : std::as_const(folders)) {
        for (const MadeApp &app : m_library.apps(folder)) {
            const QString path = QDir::cleanPath(app.bundle);
            if (seen.contains(path))
                continue;
            seen.insert(path);
            found.append(app);
        }
    }
    SiteAppCore::Library::sortByName(found);
    setApps(found);

    QSet<QString> outdated;
    // Reads m_apps, which setApps has just brought up to date.
    for (const MadeApp &app : m_library.outdated(m_apps))
        outdated.insert(app.bundleId);
    setOutdated(outdated);
    if (m_calls.isLive)
        refreshRunning();
    // The claims file is considered on every reload; per its declaration, it is written only when
    // its bytes change.
    writeLinkClaims();
}

void TarvockModel::setFolder(const QString &folder)
{
    const QString chosen = folderPath(folder);
    // Example: current /A, earlier [/C, /B], choosing /B: the list becomes [/C, /B, /A], loses /B
    // and sorts to [/A, /C].
    QStringList before = m_earlierFolders;
    before.append(m_folder);
    before.removeDuplicates();
    before.removeAll(chosen);
    std::sort(before.begin(), before.end());

    setEarlierFolders(before);
    QSettings defaults(m_defaults, QSettings::IniFormat);
    defaults.setValue(appsFoldersBeforeKey, before);
    // folderChanged fires before the file holds the new folder; sync below writes both keys
    // together.
    store(m_folder, chosen, &TarvockModel::folderChanged);
    defaults.setValue(appsFolderKey, chosen);
    defaults.sync();
    reload();
}

void TarvockModel::editApp(const QString &bundleId)
{
    // Reloads first, so an app changed on disk is found as it is now; an unknown identifier opens
    // nothing.
    reload();
    const auto found = std::find_if(m_apps.cbegin(), m_apps.cend(),
                                    [&bundleId](const MadeApp &app) { return app.bundleId == bundleId; });
    if (found != m_apps.cend())
        beginEditing(*found);
}

void TarvockModel::refreshRunning()
{
    setRunning(SiteAppCore::RunningApps::scan(m_apps));
}

void TarvockModel::runningChanged(const std::optional<QString> &bundleId, std::optional<qint64> pid, bool launched)
{
    QSet<QString> ours;
    for (const MadeApp &app : std::as_const(m_apps))
        ours.insert(app.bundleId);
    // An app that left the library while it ran still leaves the running set when it ends.
    if (!launched)
        ours.unite(m_running);
    if (!bundleId || !ours.contains(*bundleId))
        return;

    bool isRunning = launched;
    // For a quit, every library app with this identifier is checked. Any of its bundle's processes
    // other than `pid` keeps it running; with no pid, any process at all does. Example: pid 42
    // ended and the bundle shows [42, 57], so 57 keeps it running.
    if (!launched) {
        // Another copy that is not the one that ended keeps the app running.
        for (const MadeApp &app : std::as_const(m_apps)) {
            if (app.bundleId != *bundleId)
                continue;
            const QList<qint64> pids = Platform::Processes::processesOf(bundlePath(app.bundle));
            isRunning = isRunning || std::any_of(pids.cbegin(), pids.cend(), [&pid](qint64 each) { return !pid || each != *pid; });
        }
    }
    const std::optional<QSet<QString>> next = SiteAppCore::RunningApps::apply(m_running, bundleId, isRunning, ours);
    // Nothing changed, so no signal and no probe.
    if (!next)
        return;
    setRunning(*next);
    // Watches the GUI thread for 10 seconds after a quit that really left the running set.
    if (!launched)
        m_probes.start(QStringLiteral("a made app quit"), 10);
}

void TarvockModel::watchWorkspace()
{
    // No launch and quit notifications here: the running set is read from
    // the system's process list every two seconds and its changes passed on.
    m_workspacePoll = new QTimer(this);
    m_workspacePoll->setInterval(std::chrono::seconds(2));
    connect(m_workspacePoll, &QTimer::timeout, this, [this] {
        const QSet<QString> now = SiteAppCore::RunningApps::scan(m_apps);
        const QSet<QString> before = m_running;
        // The differences are passed on without a pid, so a quit is undone while any process of
        // the bundle remains.
        for (const QString &id : now - before)
            runningChanged(id, std::nullopt, true);
        for (const QString &id : before - now)
            runningChanged(id, std::nullopt, false);
    });
    m_workspacePoll->start();
    // The link router's status is read again each time the application becomes active.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshVeerwinStatus();
    });
    // Fills the running set at once rather than after the first two-second tick.
    refreshRunning();
}

void TarvockModel::showGallery()
{
    // The gallery opens only from the library screen, and only with a non-empty listed pack.
    if (!m_gallery || m_gallery->pack.listed().isEmpty() || m_screen != Screen::library)
        return;
    setFieldProblem(std::nullopt);
    // An empty spot means the keys go back to the library's field.
    m_librarySpot = LibrarySpot{};
    setScreen(Screen::gallery);
}

bool TarvockModel::galleryInView() const
{
    if (!m_gallery || m_gallery->pack.listed().isEmpty())
        return false;
    // The gallery also shows on the library screen when the library has no apps.
    return m_screen == Screen::gallery || (m_screen == Screen::library && m_apps.isEmpty());
}

TarvockModel::Notice TarvockModel::couldntOpen(const QString &name, const QString &path)
{
    return {Words::couldntOpen(name), Words::nothingOpensIt(holdingFolder(path))};
}

TarvockModel::Notice TarvockModel::couldntShow(const QString &name, const QString &path)
{
    return {Words::couldntShowInFinder(name), Words::nothingShowsIt(holdingFolder(path))};
}

void TarvockModel::openApp(const MadeApp &app)
{
    // With no open call, nothing happens and nothing is told; only a call that returns false
    // raises the notice.
    if (m_calls.open && !m_calls.open(QUrl::fromLocalFile(app.bundle)))
        setNotice(couldntOpen(app.spec.name, app.bundle));
}

void TarvockModel::revealApp(const MadeApp &app)
{
    if (m_calls.reveal && !m_calls.reveal({QUrl::fromLocalFile(app.bundle)}))
        setNotice(couldntShow(app.spec.name, app.bundle));
}

void TarvockModel::openForForm(const QUrl &address, const QString &action)
{
    if (m_calls.open && !m_calls.open(address))
        setMakeProblem(Words::didntWork(action));
}

void TarvockModel::leaveDraft()
{
    // Cancels the look-up first, so none of its results land after the draft is gone.
    cancelLookTask();
    // Read before the draft is cleared: only a draft begun from the gallery, with apps in the
    // library, returns to the gallery.
    const Screen back = m_draft && m_draft->fromGallery && !m_apps.isEmpty() ? Screen::gallery : Screen::library;
    // A make or save still running for the left draft sees a different serial and so does not end
    // the next draft.
    ++m_draftSerial;
    setDraft(std::nullopt);
    setEditing(std::nullopt);
    setMakeProblem(std::nullopt);
    setScreen(back);
}

} // namespace Tarvock
