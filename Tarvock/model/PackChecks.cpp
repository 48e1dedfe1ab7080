/*
 * Drives the periodic refresh of the block-list, scriptlet and gallery packs. start() records the
 * gallery callback, marks the object started, creates the shared pack folders and runs one check
 * before arming the daily timer. Each check reads the last counted time from an INI defaults file,
 * asks due() whether to go on, and runs the injected refresh, whose outcomes return to finish() on
 * this object's thread. finish() stores the check's start time unless the block list was offline,
 * recompiles rules or hands on a gallery as needed, and emits checkFinished. m_checkRunning keeps
 * two checks from overlapping.
 */
#include "Tarvock/model/PackChecks.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
#include "Platform/Bundle.h"
#include "Platform/FileTree.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserFolders.h"
#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/FeedFetch.h"
#include "SiteAppCore/packs/ScriptletPack.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "Tarvock/model/RuleHelper.h"

#include <QCoreApplication>
#include <QSettings>

namespace Tarvock {

using namespace SiteAppCore;

namespace {

// Key in the defaults file that holds the start time of the last counted check.
const QString checkedKey = QStringLiteral("blockListChecked");

template<FeedPack P>
QFuture<PackFeedOutcome> refreshOne(const QString &folder, const QString &shipped)
{
    // Builds a feed for pack type P from its address and key, with a fetcher of its own, and
    // checks it against the copy in `shipped`.
    const PackFeed<P> feed{P::address(), P::key(), folder, std::make_shared<FeedFetch>()};
    return feed.check(shipped);
}

void logOutcome(const char *what, const PackFeedOutcome &outcome)
{
    Platform::Log::process(QStringLiteral("Tarvock: %1 check: %2").arg(QLatin1String(what), outcome.text()));
}

} // namespace

PackChecks::PackChecks(const QString &defaults, const QString &helper, Refresh refresh,
                       std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_helper(new RuleHelper(helper, this))
    , m_refresh(std::move(refresh))
    , m_clock(std::move(clock))
{
    // Ticks every 86,400 seconds. A very coarse timer may fire slightly off the exact day, which
    // the tolerance in scheduledCheck absorbs.
    m_daily.setInterval(std::chrono::seconds(interval));
    m_daily.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_daily, &QTimer::timeout, this, &PackChecks::scheduledCheck);
}

PackChecks::~PackChecks() = default;

PackChecks &PackChecks::shared()
{
    // Built on the first call and parented to the running application object, which deletes it
    // along with itself.
    static PackChecks *checks = new PackChecks(
        Platform::UserDefaults::path(PasskeyAgent::bundleIdentifier()), ruleHelperProgram(), &PackChecks::refreshFeeds,
        [] { return QDateTime::currentDateTimeUtc(); }, QCoreApplication::instance());
    return *checks;
}

void PackChecks::start(std::function<void()> onGallery)
{
    m_onGallery = std::move(onGallery);
    m_started = true;
    runRuleHelper();
    const QString support = Platform::UserFolders::applicationSupport();
    for (const QString &folder : {BlockPack::sharedFolder(support), ScriptletPack::sharedFolder(support)}) {
        try {
            // A folder that cannot be created is ignored here; the refresh reports the
            // consequence.
            Platform::FileTree::makeFolders(folder);
        } catch (const std::exception &) {
            // The refresh reports what follows from a missing folder.
        }
    }
    // The first check runs with no tolerance before the daily timer is armed.
    checkPacks(m_clock());
    m_daily.start();
}

bool PackChecks::due(const std::optional<QDateTime> &last, const QDateTime &now, qint64 early)
{
    // Due when the feed's own rule says so, or when at least interval − early seconds have passed.
    // For example, a check 23 hours ago (82,800 s) is due on the scheduled path, since 82,800 ≥
    // 86,400 − 3,600, but checkPacks, with early 0, leaves it to the feed rule.
    return PackFeed<BlockPack>::due(last, now) || (last && last->msecsTo(now) >= (interval - early) * 1000);
}

void PackChecks::checkPacks(const QDateTime &now)
{
    check(now, 0);
}

void PackChecks::scheduledCheck()
{
    check(m_clock(), tolerance);
}

void PackChecks::check(const QDateTime &now, qint64 early)
{
    // Keeps a second check from starting while one is still running.
    if (m_checkRunning)
        return;
    const QVariant stored = QSettings(m_defaults, QSettings::IniFormat).value(checkedKey);
    std::optional<QDateTime> last;
    // Only a valid QDateTime counts. Anything else stored, or nothing at all, leaves last empty
    // for due() to judge.
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime().isValid())
        last = stored.toDateTime();
    if (!due(last, now, early))
        return;
    m_checkRunning = true;
    // now is captured, so the time stored is when the check began, not when it ended.
    HarbrixKit::whenDone(m_refresh(), this, [this, now](const PackOutcomes &outcomes) { finish(now, outcomes); });
}

void PackChecks::finish(const QDateTime &began, const PackOutcomes &outcomes)
{
    m_checkRunning = false;
    // An offline block list leaves the stored time untouched, so the next start or daily tick
    // tries again.
    if (outcomes.blockList.kind != PackFeedOutcome::Kind::offline) {
        QSettings defaults(m_defaults, QSettings::IniFormat);
        defaults.setValue(checkedKey, began);
    }
    // Has no effect until start() has run.
    if (outcomes.blockList.kind == PackFeedOutcome::Kind::installed)
        runRuleHelper();
    if (outcomes.gallery.kind == PackFeedOutcome::Kind::installed && m_onGallery)
        m_onGallery();
    emit checkFinished(outcomes);
}

void PackChecks::runRuleHelper()
{
    if (m_started)
        m_helper->run();
}

QString PackChecks::templateResources()
{
    return Platform::Bundle::main().contentsPath() + QStringLiteral("/Helpers/Shell.app/Contents/Resources");
}

QString PackChecks::ruleHelperProgram()
{
    return Platform::Bundle::main().contentsPath() + QStringLiteral("/Helpers/Shell.app/Contents/MacOS/Shell");
}

QString PackChecks::shippedGalleryFolder()
{
    return GalleryPack::builtInFolder();
}

std::optional<PackCopy<GalleryPack>> PackChecks::currentGallery()
{
    const QString support = Platform::UserFolders::applicationSupport();
    return newest<GalleryPack>(GalleryPack::sharedFolder(support), shippedGalleryFolder(), GalleryPack::key());
}

qint64 PackChecks::blockListVersion()
{
    const QString support = Platform::UserFolders::applicationSupport();
    const QList<BlockPack::Choice> choices =
        BlockPack::choices(BlockPack::sharedFolder(support), templateResources(), {}, BlockPack::key());
    // 0 when no choice is found; otherwise the version of the first choice listed.
    return choices.isEmpty() ? 0 : choices.first().version;
}

QFuture<PackOutcomes> PackChecks::refreshFeeds()
{
    const QString support = Platform::UserFolders::applicationSupport();
    const QString resources = templateResources();
    const QString shipped = shippedGalleryFolder();
    auto outcomes = std::make_shared<PackOutcomes>();
    // The continuations run on the application object's thread.
    QObject *context = QCoreApplication::instance();
    // One refresh after the other: block lists, scriptlets, then the gallery.
    return refreshOne<BlockPack>(BlockPack::sharedFolder(support), resources)
        .then(context, [=](const PackFeedOutcome &blockList) {
            outcomes->blockList = blockList;
            logOutcome("block list", blockList);
            return refreshOne<ScriptletPack>(ScriptletPack::sharedFolder(support), resources);
        })
        .unwrap()
        .then(context, [=](const PackFeedOutcome &scriptlets) {
            outcomes->scriptlets = scriptlets;
            logOutcome("scriptlet", scriptlets);
            return refreshOne<GalleryPack>(GalleryPack::sharedFolder(support), shipped);
        })
        .unwrap()
        .then(context, [=](const PackFeedOutcome &gallery) {
            outcomes->gallery = gallery;
            logOutcome("gallery", gallery);
            return *outcomes;
        });
}

} // namespace Tarvock
