/*
 * Tests how TarvockModel brings made apps up to date: rebuilding outdated bundles, applying
 * gallery fixes, leaving out or quitting running apps, marking each app's state, and keeping
 * passkey allow-list rows in step with a keyring that may refuse. The UpdatingTest fixture builds
 * a model over a temporary MadeAppsFolder with a Codesign signer, so a rebuilt bundle gains a
 * CodeResources seal the tests look for, and it records each opened path, helper run, progress
 * value and Mail mark. A process table installed through setProcesses decides whether a running
 * app quits. LockedKeyringUpdateTest adds an allow list whose key callback counts asks and answers
 * only while unlocked.
 */
#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/passkeys/PasskeyAllowList.h"
#include "SiteAppCore/record/TarvockWords.h"

#include "MadeAppsFolder.h"
#include "Settled.h"

#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using HarbrixUI::StateFace;
using SiteAppCore::MadeApp;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// The seal file of a signed bundle; tests take its presence as proof the bundle was built again,
// since bundles added here are expected to lack it.
QString sealOf(const QString &bundle)
{
    return bundle + QStringLiteral("/Contents/_CodeSignature/CodeResources");
}

class UpdatingTest : public ::testing::Test
{
protected:
    void SetUp() override { start(signedBuilder()); }

    SiteAppCore::AppBuilder signedBuilder() const
    {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        return builder;
    }

    void start(const SiteAppCore::AppBuilder &builder)
    {
        HarbrixUI::MacCalls calls;
        calls.open = [this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        };
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        // Counts runs of the rule helper; the tests expect one after each update-all run, even one
        // that rebuilds nothing, and none when only settings are rewritten or an app would not
        // quit.
        model->ruleHelper = [this] { ++helperRuns; };
        // Records each value updating() takes, so a run reads as its counts followed by nullopt
        // when it ends.
        QObject::connect(model.get(), &TarvockModel::updatingChanged, [this] { progress.append(model->updating()); });
        QObject::connect(model.get(), &TarvockModel::updateMarksChanged, [this] {
            // Only Mail's mark is followed; a change that leaves Mail unmarked adds nothing.
            if (model->updateMarks().contains(mailId))
                mailMarks.append(model->updateMarks().value(mailId).kind);
        });
    }

    // A made app as an older template left it, with its icon.
    QString addApp(const SiteAppCore::AppSpec &spec, const QString &shell = QStringLiteral("0"))
    {
        // The shell defaults to an old one, so the app counts as outdated; tests pass
        // shippedShell() for a current app.
        const QString bundle = place.addSpec(apps, spec, shell);
        // The rebuild needs this icon; the failed-update test removes it to make a build fail.
        writeFile(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), "icon");
        return bundle;
    }

    static SiteAppCore::AppSpec spec(const char *id, const char *name)
    {
        return SiteAppCore::AppSpec(QLatin1String(id), QLatin1String(name), QStringLiteral("https://example.com"));
    }

    // Finds the app by name in the model's list as it stands now; on a miss it records a failure
    // and returns a static empty app, so the test goes on instead of crashing.
    const MadeApp &app(const QString &name)
    {
        for (const MadeApp &each : model->apps()) {
            if (each.spec.name == name)
                return each;
        }
        static const MadeApp none;
        ADD_FAILURE() << "no app " << name.toStdString();
        return none;
    }

    // The app's processes: pid 4711 until asked to quit, which it heeds or not.
    void running(const QString &name, bool quits)
    {
        const MadeApp runs = app(name);
        model->setProcesses({[this, runs](const QString &bundle) {
                                 // Pid 4711 is reported only for this app's bundle and only until
                                 // it has ended; every other bundle has no processes.
                                 return bundle == runs.bundle && !ended ? QList<qint64>{4711} : QList<qint64>();
                             },
                             [this, quits](qint64) {
                                 ++terminated;
                                 // ended follows quits, so an app set not to quit keeps answering
                                 // alive to the third callback after the terminate request.
                                 ended = quits;
                             },
                             [this](qint64) { return !ended; }});
        model->runningChanged(runs.bundleId, 4711, true);
    }

    // A gallery whose entry "mail" has revision 2 with a fix that hides ads.
    void galleryWithFix()
    {
        SiteAppCore::GalleryPack::Entry entry;
        entry.id = QStringLiteral("mail");
        // Revision 2 is newer than the starterVersion 1 that fromStarter records, which is what
        // lets fixedSpec find a fix.
        entry.v = 2;
        entry.name = QStringLiteral("Mail");
        entry.address = QStringLiteral("https://example.com");
        // Only the fourth field is set: the selectors to hide, which the tests expect to land in
        // spec.hide.
        entry.fix = SiteAppCore::GalleryPack::Fix{{}, {}, std::nullopt, {QStringLiteral(".ad")}};
        model->setGallery(TarvockModel::Gallery{SiteAppCore::GalleryPack{1, 8, QStringLiteral("2026-02-02"), {entry}},
                                                place.path(QStringLiteral("gallery"))});
    }

    static SiteAppCore::AppSpec fromStarter(const char *id, const char *name)
    {
        SiteAppCore::AppSpec made = spec(id, name);
        made.starter = QStringLiteral("mail");
        made.starterVersion = 1;
        return made;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    const QString mailId = maker + QStringLiteral(".app.mail-a1");
    std::unique_ptr<TarvockModel> model;
    QStringList opened;
    int helperRuns = 0;
    int terminated = 0;
    // Shared by the process callbacks: once set, the running app has ended for every later query.
    bool ended = false;
    QList<std::optional<TarvockModel::Progress>> progress;
    QList<StateFace::Kind> mailMarks;
};

// A keyring that gives the allow list's key only while unlocked, counting
// the questions put to the person.
class LockedKeyringUpdateTest : public UpdatingTest
{
protected:
    // Replaces the base SetUp so start runs once, with a builder whose allow list asks the keyring
    // through the counting callback.
    void SetUp() override
    {
        SiteAppCore::AppBuilder builder = signedBuilder();
        builder.passkeys = SiteAppCore::PasskeyAllowList(files, listFile, [this] {
            ++asks;
            // Gives the key while unlocked and nothing otherwise; asks counts each call either
            // way.
            return unlocked ? std::optional(key) : std::nullopt;
        });
        start(builder);
        QObject::connect(model.get(), &TarvockModel::noticeChanged, [this] {
            if (model->notice())
                notices.append(*model->notice());
        });
    }

    // An outdated app with the row its older build got.
    void addAppWithRow(const char *id, const char *name)
    {
        const SiteAppCore::AppSpec made = spec(id, name);
        const QString bundle = addApp(made);
        // Written through keyed(), so seeding the row does not count as an ask; the tests expect
        // the rebuild to drop this row.
        keyed().put({maker + QStringLiteral(".app.") + made.id, QStringLiteral("0badc0de"), bundle, made.address,
                     {}, {}});
    }

    // Opened with the key itself rather than the callback, so reading rows in assertions never
    // adds to asks.
    [[nodiscard]] SiteAppCore::PasskeyAllowList keyed() const { return {files, listFile, key}; }

    // The apps whose row the list believes, with the seal each names.
    [[nodiscard]] QMap<QString, QString> believed() const
    {
        QMap<QString, QString> seals;
        // Maps each row's bundle id to the seal hash it names.
        for (const SiteAppCore::PasskeyAllowList::Row &row : keyed().rows())
            seals.insert(row.bundleId, row.cdhash);
        return seals;
    }

    [[nodiscard]] QString sealHash(const QString &name)
    {
        return SiteAppCore::Codesign::cdhash(app(name).bundle).value_or(QString());
    }

    [[nodiscard]] static TarvockModel::Notice passkeysOff(const QStringList &names)
    {
        // The notice the model is expected to post: one line naming the apps, another that takes
        // only their count.
        return {Words::passkeysOff(names), Words::passkeysOffUntilUnlocked(names.size())};
    }

    const std::shared_ptr<SiteAppCore::DiskFiles> files = std::make_shared<SiteAppCore::DiskFiles>(false);
    const QString listFile = allowListIn(place.support);
    const QByteArray key = QByteArray(32, 'k');
    const QString notesId = maker + QStringLiteral(".app.notes-a1");
    std::atomic<int> asks = 0;
    std::atomic<bool> unlocked = false;
    QList<TarvockModel::Notice> notices;
};

} // namespace

TEST_F(LockedKeyringUpdateTest, UpdatingAllAsksOnceAndOneNoticeNamesEveryAppLeftWithoutPasskeys)
{
    addAppWithRow("mail-a1", "Mail");
    addAppWithRow("notes-a1", "Notes");
    model->reload();
    ASSERT_EQ(believed().size(), 2);

    // Both apps are outdated and the keyring is locked, so the run rebuilds them and asks once.
    ASSERT_TRUE(settled(model->updateAll()));
    EXPECT_EQ(asks, 1) << "a refusal is the answer for the whole run";
    EXPECT_TRUE(model->outdated().isEmpty());
    EXPECT_EQ(passkeyRowIds(listFile), QStringList()) << "no row names a seal the rebuild replaced";
    EXPECT_EQ(notices, QList<TarvockModel::Notice>{passkeysOff({QStringLiteral("Mail"), QStringLiteral("Notes")})});
    EXPECT_EQ(model->makeProblem(), std::nullopt);

    // Saved once the keyring is open, each app gets its row back.
    unlocked = true;
    model->setNotice(std::nullopt);
    for (const char *name : {"Mail", "Notes"}) {
        model->beginEditing(app(QLatin1String(name)));
        // saveRebuilds is expected true here, so each save builds the app again and writes a fresh
        // row.
        EXPECT_TRUE(model->saveRebuilds()) << name;
        ASSERT_TRUE(settled(model->save())) << name;
    }
    EXPECT_EQ(asks, 2) << "a key once given serves on";
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(believed(), (QMap<QString, QString>{{mailId, sealHash(QStringLiteral("Mail"))},
                                                  {notesId, sealHash(QStringLiteral("Notes"))}}));
}

TEST_F(LockedKeyringUpdateTest, AnUpdateAfterARefusedOneAsksTheKeyringAgain)
{
    addAppWithRow("mail-a1", "Mail");
    model->reload();
    // A single update of Mail while locked asks once, loses Mail's row and posts a notice for
    // Mail.
    ASSERT_TRUE(settled(model->updateApp(app(QStringLiteral("Mail")))));
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(notices, QList<TarvockModel::Notice>{passkeysOff({QStringLiteral("Mail")})});

    unlocked = true;
    addAppWithRow("notes-a1", "Notes");
    model->reload();
    // After unlocking, only Notes is outdated; this run asks again rather than reusing the earlier
    // refusal.
    ASSERT_TRUE(settled(model->updateAll()));
    EXPECT_EQ(asks, 2);
    EXPECT_EQ(notices.size(), 1) << "Notes got its row";
    // Mail stays without a row, since only the rebuild of Notes wrote one.
    EXPECT_EQ(believed(), (QMap<QString, QString>{{notesId, sealHash(QStringLiteral("Notes"))}}));
}

TEST_F(UpdatingTest, UpdatingAllLeavesRunningAppsOutAndMarksTheRest)
{
    addApp(spec("mail-a1", "Mail"));
    addApp(spec("notes-a1", "Notes"));
    // Built with the shipped shell, Chat is current and outside the two outdated apps.
    addApp(spec("chat-a1", "Chat"), shippedShell());
    model->reload();
    ASSERT_EQ(model->outdated().size(), 2);
    running(QStringLiteral("Notes"), true);

    ASSERT_TRUE(settled(model->updateAll()));

    EXPECT_EQ(model->skippedLine(), Words::skippedOpenApps({QStringLiteral("Notes")}));
    EXPECT_EQ(mailMarks, (QList<StateFace::Kind>{StateFace::Kind::waiting, StateFace::Kind::working,
                                                 StateFace::Kind::done}));
    // The total counts only the apps the run will update: Notes is running and left out, so it is
    // 1 of 1, then nullopt when the run ends.
    EXPECT_EQ(progress, (QList<std::optional<TarvockModel::Progress>>{TarvockModel::Progress{0, 1},
                                                                      TarvockModel::Progress{1, 1}, std::nullopt}));
    EXPECT_TRUE(QFileInfo::exists(sealOf(app(QStringLiteral("Mail")).bundle)));
    EXPECT_FALSE(QFileInfo::exists(sealOf(app(QStringLiteral("Notes")).bundle)));
    EXPECT_EQ(model->outdated(), QSet<QString>{maker + QStringLiteral(".app.notes-a1")});
    EXPECT_EQ(model->updateMarks().size(), 1) << "only the updated app is marked; marks stay after the run";
    // Running apps left out of an update-all are neither asked to quit nor opened again.
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(helperRuns, 1);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
}

TEST_F(UpdatingTest, UpdatingAllWhenEveryCandidateRunsTouchesNothing)
{
    addApp(spec("mail-a1", "Mail"));
    addApp(spec("notes-a1", "Notes"));
    model->reload();
    running(QStringLiteral("Mail"), true);
    // Notes is reported running under another pid without being in the process table; the model is
    // expected to leave it out all the same.
    model->runningChanged(app(QStringLiteral("Notes")).bundleId, 4712, true);

    ASSERT_TRUE(settled(model->updateAll()));
    // With nothing left to update, the run still reports 0 of 0 before it ends.
    EXPECT_EQ(progress, (QList<std::optional<TarvockModel::Progress>>{TarvockModel::Progress{0, 0}, std::nullopt}));
    EXPECT_EQ(model->skippedLine(), Words::skippedOpenApps({QStringLiteral("Mail"), QStringLiteral("Notes")}));
    EXPECT_EQ(model->outdated().size(), 2);
    EXPECT_TRUE(model->updateMarks().isEmpty());
    EXPECT_EQ(helperRuns, 1);
}

TEST_F(UpdatingTest, AGalleryFixRewritesOnlyTheSettingsOfAnAppThatIsNotOutdated)
{
    // Mail is current but made from an older starter, so only the fix applies; Post is both
    // outdated and behind the starter.
    const QString current = addApp(fromStarter("mail-a1", "Mail"), shippedShell());
    const QString older = addApp(fromStarter("post-a1", "Post"));
    model->reload();
    galleryWithFix();
    ASSERT_TRUE(model->fixedSpec(app(QStringLiteral("Mail"))).has_value());

    ASSERT_TRUE(settled(model->updateAll()));
    // The fix-only app counts toward the total alongside the rebuilt one.
    EXPECT_EQ(progress.first(), (TarvockModel::Progress{0, 2}));
    EXPECT_FALSE(QFileInfo::exists(sealOf(current))) << "not built again";
    EXPECT_TRUE(QFileInfo::exists(sealOf(older))) << "outdated: built again, then fixed";
    for (const char *name : {"Mail", "Post"}) {
        const MadeApp &fixed = app(QLatin1String(name));
        EXPECT_EQ(fixed.spec.hide, QStringList{QStringLiteral(".ad")}) << name;
        EXPECT_EQ(fixed.spec.starterVersion, 2) << name;
        EXPECT_EQ(model->fixedSpec(fixed), std::nullopt) << name;
    }
    EXPECT_TRUE(model->outdated().isEmpty());
}

TEST_F(UpdatingTest, TheRowsFixUpdateShowsProgressAndIsHeldOffByARunningUpdate)
{
    addApp(fromStarter("mail-a1", "Mail"), shippedShell());
    addApp(spec("notes-a1", "Notes"));
    model->reload();
    const MadeApp mail = app(QStringLiteral("Mail"));
    // Without a gallery there is no fix to apply.
    EXPECT_TRUE(model->updateWithGalleryFix(mail).isFinished());
    // A fix that cannot start posts no progress at all.
    EXPECT_TRUE(progress.isEmpty());

    galleryWithFix();
    // While this run is under way, both single-app updates below are expected to return at once,
    // already finished.
    const QFuture<void> all = model->updateAll();
    EXPECT_TRUE(model->updateWithGalleryFix(mail).isFinished()) << "nothing starts while all apps update";
    EXPECT_TRUE(model->updateApp(app(QStringLiteral("Notes"))).isFinished());
    ASSERT_TRUE(settled(all));
    EXPECT_EQ(app(QStringLiteral("Mail")).spec.starterVersion, 2);

    progress.clear();
    // A current app made from the old starter, so it needs only the fix.
    addApp(fromStarter("post-a1", "Post"), shippedShell());
    model->reload();
    helperRuns = 0;
    ASSERT_TRUE(settled(model->updateWithGalleryFix(app(QStringLiteral("Post")))));
    // Unlike updateApp, a single gallery-fix update reports progress, 1 of 1.
    EXPECT_EQ(progress, (QList<std::optional<TarvockModel::Progress>>{TarvockModel::Progress{0, 1},
                                                                      TarvockModel::Progress{1, 1}, std::nullopt}));
    EXPECT_EQ(app(QStringLiteral("Post")).spec.hide, QStringList{QStringLiteral(".ad")});
    EXPECT_EQ(helperRuns, 0);
}

TEST_F(UpdatingTest, ARunningAppIsQuitForItsUpdateAndOpenedAgain)
{
    addApp(spec("mail-a1", "Mail"));
    model->reload();
    running(QStringLiteral("Mail"), true);
    const MadeApp mail = app(QStringLiteral("Mail"));

    const QFuture<void> first = model->updateApp(mail);
    // Asked again for the same app while the first update runs, the model starts nothing.
    EXPECT_TRUE(model->updateApp(mail).isFinished()) << "one update of an app at a time";
    ASSERT_TRUE(settled(first));

    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(QFileInfo::exists(sealOf(mail.bundle)));
    EXPECT_TRUE(model->outdated().isEmpty());
    EXPECT_EQ(opened, QStringList{mail.bundle});
    EXPECT_EQ(helperRuns, 1);
    EXPECT_TRUE(progress.isEmpty()) << "a single update shows no progress";
}

TEST_F(UpdatingTest, AnAppThatDoesNotQuitIsNotUpdated)
{
    addApp(spec("mail-a1", "Mail"));
    model->reload();
    running(QStringLiteral("Mail"), false);

    ASSERT_TRUE(settled(model->updateApp(app(QStringLiteral("Mail")))));
    // The app is still alive after the terminate request, so the model reports didntQuit and
    // leaves the app unbuilt and unopened.
    EXPECT_EQ(model->makeProblem(), Words::didntQuit(QStringLiteral("Mail")));
    EXPECT_FALSE(QFileInfo::exists(sealOf(app(QStringLiteral("Mail")).bundle)));
    EXPECT_EQ(model->outdated().size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(helperRuns, 0);
}

TEST_F(UpdatingTest, AFailedUpdateIsMarkedAndTheRunGoesOn)
{
    const QString broken = addApp(spec("mail-a1", "Mail"));
    addApp(spec("notes-a1", "Notes"));
    addApp(spec("tasks-a1", "Tasks"));
    model->reload();
    // Without its icon the app cannot be built again.
    QFile::remove(broken + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    // Tasks quits when asked, but the update-all run leaves it out as running.
    running(QStringLiteral("Tasks"), true);

    ASSERT_TRUE(settled(model->updateAll()));
    // The failed app ends with a mark asking for action while the run goes on to Notes.
    EXPECT_EQ(mailMarks.last(), StateFace::Kind::needsAction);
    EXPECT_EQ(model->updateMarks().value(maker + QStringLiteral(".app.notes-a1")), StateFace::done());
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    // The last entry is nullopt; the one before shows both attempted apps counted, the failed one
    // included.
    EXPECT_EQ(progress.value(progress.size() - 2), (TarvockModel::Progress{2, 2}));
    EXPECT_TRUE(QFileInfo::exists(broken)) << "a failed rebuild leaves the old app whole";

    // A single update clears the note on skipped apps.
    ASSERT_TRUE(model->skippedLine().has_value());
    ASSERT_TRUE(settled(model->updateApp(app(QStringLiteral("Tasks")))));
    EXPECT_EQ(model->skippedLine(), std::nullopt);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
}

TEST_F(UpdatingTest, AnAppIsNotSavedUpdatedAgainOrTrashedWhileItsUpdateRuns)
{
    addApp(spec("mail-a1", "Mail"));
    addApp(spec("notes-a1", "Notes"));
    model->reload();
    const MadeApp mail = app(QStringLiteral("Mail"));
    // Leaves a trash question pending for Mail.
    ASSERT_TRUE(settled(model->ask(TarvockModel::Ask::Kind::trash, mail)));

    const QFuture<void> update = model->updateApp(mail);
    EXPECT_TRUE(model->isBusy(mail.bundleId));
    // Confirming the trash during the update does nothing and returns finished.
    EXPECT_TRUE(model->confirmAsk().isFinished());
    EXPECT_TRUE(model->asking().has_value()) << "the question stays";
    model->beginEditing(mail);
    model->nameEdited(QStringLiteral("Letters"));
    // The rename is refused as well: no making starts and the draft stays open.
    EXPECT_TRUE(model->save().isFinished());
    EXPECT_FALSE(model->making());
    EXPECT_NE(model->draft(), std::nullopt);
    // The update of all apps leaves it to its own run.
    const QFuture<void> all = model->updateAll();
    // Marks appear for Notes only, because Mail's own update already holds it.
    EXPECT_EQ(model->updateMarks().keys(), QList<QString>{maker + QStringLiteral(".app.notes-a1")});
    ASSERT_TRUE(settled(update));
    ASSERT_TRUE(settled(all));
    EXPECT_FALSE(model->isBusy(mail.bundleId));
    EXPECT_TRUE(model->outdated().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(mail.bundle)) << "not renamed under its update";

    // With the update done, the same pending question now trashes the bundle.
    ASSERT_TRUE(settled(model->confirmAsk()));
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
}
