/*
 * Tests TarvockModel's make and save flow against a real apps folder: building a signed app from a
 * draft, turning away bad input, asking running apps to quit before a rebuild, and writing passkey
 * rows. The fixture gives every model the same builder with the platform's code signer. Its open
 * hook records each opened bundle path, so tests can check what was opened without launching
 * anything. Most tests lay out an app, duplicate or edit it through the model, and start a make or
 * save. They then wait on the returned future with settled and read the model's state and the
 * bundle on disk.
 */
#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"

#include "MadeAppsFolder.h"
#include "RecordingPictures.h"
#include "Settled.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::MadeApp;
using SiteAppCore::MakeError;

namespace {

class MakingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The builder from the folder fixture is copied and given a real signer, so each make
        // leaves a _CodeSignature folder in the bundle for the tests to look for.
        SiteAppCore::AppBuilder builder = place.builder();
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        HarbrixUI::MacCalls calls;
        // Records the local path instead of opening the app; returning true reports the open as
        // done.
        calls.open = [this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        };
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        // Counts calls so a test can check that the rule helper ran once for a finished make.
        model->ruleHelper = [this] { ++helperRuns; };
    }

    // Returns the listed app whose spec name matches exactly. When none does, it records a failure
    // and hands back one shared empty app, so the test goes on and fails on its later checks
    // rather than crashing.
    const MadeApp &appNamed(const QString &name)
    {
        for (const MadeApp &app : model->apps()) {
            if (app.spec.name == name)
                return app;
        }
        static const MadeApp none;
        ADD_FAILURE() << "no app " << name.toStdString();
        return none;
    }

    // Makes "Mail" from a duplicate of a laid-out app and removes the original.
    MadeApp madeMail()
    {
        // Post only serves as a source to duplicate. The new name is typed with leading spaces and
        // a trailing tab, and finding the result under "Mail" shows that the model trims it.
        const QString original = place.addApp(apps, QStringLiteral("Post"), QStringLiteral("post"));
        model->reload();
        model->duplicate(appNamed(QStringLiteral("Post")));
        model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("  Mail\t"); });
        const QFuture<void> made = model->make();
        EXPECT_TRUE(settled(made));
        // Removing Post's bundle and reloading leaves Mail as the only listed app, which later
        // tests rely on, for example when they expect one app after a failed save.
        QDir(original).removeRecursively();
        model->reload();
        return appNamed(QStringLiteral("Mail"));
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    std::unique_ptr<TarvockModel> model;
    QStringList opened;
    int helperRuns = 0;
};

} // namespace

TEST_F(MakingTest, MakingBuildsTheAppOpensItAndEndsTheDraft)
{
    place.addApp(apps, QStringLiteral("Post"), QStringLiteral("post"));
    model->reload();
    model->duplicate(appNamed(QStringLiteral("Post")));
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("  Mail\t"); });
    ASSERT_TRUE(model->canMake());

    // With no app being edited, makeOrSave starts a make; its future is awaited only after the
    // checks below, which expect the build to still be running.
    const QFuture<void> made = model->makeOrSave();
    // A second press while the first runs starts nothing.
    EXPECT_TRUE(model->making());
    EXPECT_FALSE(model->canMake());
    // A make started while another runs returns an already finished future, so waiting on it never
    // blocks.
    EXPECT_TRUE(model->make().isFinished());
    ASSERT_TRUE(settled(made));

    EXPECT_FALSE(model->making());
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    // Success clears the draft and goes back to the library screen.
    EXPECT_EQ(model->draft(), std::nullopt);
    EXPECT_EQ(model->screen(), TarvockModel::Screen::library);
    const MadeApp &mail = appNamed(QStringLiteral("Mail"));
    // The CodeResources file inside _CodeSignature shows that the signer ran on the finished
    // bundle.
    EXPECT_TRUE(QFileInfo::exists(mail.bundle + QStringLiteral("/Contents/_CodeSignature/CodeResources")));
    EXPECT_EQ(model->justMade(), mail.bundleId);
    EXPECT_EQ(opened, QStringList{mail.bundle});
    EXPECT_EQ(helperRuns, 1);
    // Two apps: the source Post stays beside the new Mail.
    EXPECT_EQ(model->apps().size(), 2);
}

// Drawing the icon decodes the chosen picture, which can take long: that is
// the worker's work, as the build is.
TEST_F(MakingTest, TheChosenPictureIsDecodedOffTheGuiThread)
{
    namespace Pictures = SiteAppCore::RecordingPictures;
    place.addApp(apps, QStringLiteral("Post"), QStringLiteral("post"));
    model->reload();
    model->duplicate(appNamed(QStringLiteral("Post")));
    model->setOwnIcon(Pictures::file(512));
    // Clears what the picture recorder has seen so far, so only reads made during this make are
    // counted.
    Pictures::forget();
    const QFuture<void> made = model->make();
    ASSERT_TRUE(settled(made));
    ASSERT_EQ(model->makeProblem(), std::nullopt);
    ASSERT_FALSE(Pictures::readers().isEmpty()) << "the picture was drawn";
    // The picture was read, and never on the test's own thread, which is the one driving the
    // model.
    EXPECT_FALSE(Pictures::readers().contains(QThread::currentThread()));
}

TEST_F(MakingTest, BadInputAndBuildFailuresLeaveTheDraftWithItsProblemLine)
{
    const MadeApp mail = madeMail();
    model->duplicate(mail);
    // An address that cannot be read is caught before any build starts: make returns a finished
    // future and sets the problem line at once.
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.typed = QStringLiteral("not an address"); });
    EXPECT_TRUE(model->make().isFinished());
    EXPECT_EQ(model->makeProblem(), SiteAppCore::TarvockWords::notAnAddress());
    EXPECT_FALSE(model->making());

    // A name an app already has.
    model->modifyDraft([&](TarvockModel::Draft &draft) {
        // Resets the typed text to the short form of the stored address, so the address passes and
        // only the name can fail.
        draft.typed = SiteAppCore::shortAddress(draft.spec.address);
        draft.spec.name = QStringLiteral("Mail");
    });
    // Unlike the address, the taken name is reported only after the make's future settles.
    ASSERT_TRUE(settled(model->make()));
    EXPECT_EQ(model->makeProblem(), TarvockModel::failureText(MakeError::nameTaken));
    EXPECT_NE(model->draft(), std::nullopt);
    // After the failed make Mail is still the only app, so nothing was added.
    EXPECT_EQ(model->apps().size(), 1);

    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral(" \t "); });
    // A name made only of spaces and a tab counts as empty, so the make is not offered.
    EXPECT_FALSE(model->canMake());
}

TEST_F(MakingTest, TheAddressToMakeFrom)
{
    TarvockModel::Draft draft;
    struct Case
    {
        const char *stored, *typed, *expected;
    } cases[] = {
        {"http://mail.example.com/inbox", "http://mail.example.com/inbox", "http://mail.example.com/inbox"},
        {"https://mail.example.com/", "mail.example.com", "https://mail.example.com/"},
        {"https://mail.example.com/", "chat.example.com/", "https://chat.example.com/"},
        {"https://mail.example.com/", "no address here", nullptr},
    };
    for (const Case &c : cases) {
        draft.spec.address = QString::fromLatin1(c.stored);
        draft.typed = QString::fromLatin1(c.typed);
        const std::optional<QUrl> address = TarvockModel::addressToMake(draft);
        if (c.expected)
            EXPECT_EQ(address, QUrl(QString::fromLatin1(c.expected))) << c.typed;
        else
            EXPECT_EQ(address, std::nullopt) << c.typed;
    }
    // The failure texts are compared word for word because makeProblem carries them as the draft's
    // problem line.
    EXPECT_EQ(TarvockModel::failureText(MakeError::signatureCheckFailed),
              QStringLiteral("The app couldn't be made. macOS wouldn't sign it. Try again."));
    EXPECT_EQ(TarvockModel::failureText(MakeError::moveFailed),
              QStringLiteral("The app couldn't be made. Tarvock can't write to its apps folder. Check the folder's "
                             "permissions in Finder."));
}

TEST_F(MakingTest, SavingARunningAppQuitsItFirstAndOpensItAgain)
{
    const MadeApp mail = madeMail();
    opened.clear();
    QList<qint64> terminated;
    // The three stubs: list a bundle's processes (only Mail's bundle has pid 4711), ask a pid to
    // quit (recorded), and tell whether a pid is alive, which turns false once it has been asked.
    model->setProcesses({[&](const QString &bundle) { return bundle == mail.bundle ? QList<qint64>{4711} : QList<qint64>(); },
                         [&](qint64 pid) { terminated.append(pid); },
                         [&](qint64 pid) { return !terminated.contains(pid); }});
    // Marks Mail as running under the same pid the stub reports.
    model->runningChanged(mail.bundleId, 4711, true);
    ASSERT_TRUE(model->running().contains(mail.bundleId));

    model->beginEditing(mail);
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("Letters"); });
    // Renaming changes the bundle's file name, so the save is a rebuild and has to quit the app
    // first.
    ASSERT_TRUE(model->saveRebuilds());
    ASSERT_TRUE(settled(model->makeOrSave()));

    EXPECT_EQ(terminated, QList<qint64>{4711});
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_EQ(model->editing(), std::nullopt);
    const MadeApp &letters = appNamed(QStringLiteral("Letters"));
    // The old Mail.app is gone, and the rebuilt Letters bundle was opened again.
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_EQ(opened, QStringList{letters.bundle});
}

TEST_F(MakingTest, ARunningAppThatDoesNotQuitIsNotRebuiltUnderIt)
{
    const MadeApp mail = madeMail();
    opened.clear();
    int asked = 0;
    // This process never ends: the alive stub always answers true, so the save gives up after
    // asking once.
    model->setProcesses({[&](const QString &) { return QList<qint64>{4711}; }, [&](qint64) { ++asked; },
                         [](qint64) { return true; }});
    model->runningChanged(mail.bundleId, 4711, true);
    model->beginEditing(mail);
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("Letters"); });
    ASSERT_TRUE(settled(model->save()));

    EXPECT_EQ(asked, 1);
    // The problem line names the app by its name before the rename; the bundle stays and the form
    // stays open for another try.
    EXPECT_EQ(model->makeProblem(), SiteAppCore::TarvockWords::didntQuit(QStringLiteral("Mail")));
    EXPECT_TRUE(QFileInfo::exists(mail.bundle));
    EXPECT_NE(model->editing(), std::nullopt);
    EXPECT_TRUE(opened.isEmpty());

    // Options alone are written without asking the app to quit.
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("Mail"); });
    ASSERT_FALSE(model->saveRebuilds());
    ASSERT_TRUE(settled(model->save()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_TRUE(opened.isEmpty());
}

// An app whose passkeys turn on is signed again, so that its row in the
// passkey allow list names a seal Tarvock made: the form says the save builds it.
TEST_F(MakingTest, TurningPasskeysOnBuildsTheAppAgain)
{
    const MadeApp mail = madeMail();
    model->beginEditing(mail);
    // Turning passkeys off needs no rebuild.
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.offerPasskeys = false; });
    EXPECT_FALSE(model->saveRebuilds()) << "turning them off";
    ASSERT_TRUE(settled(model->save()));
    ASSERT_EQ(model->makeProblem(), std::nullopt);

    const MadeApp off = appNamed(QStringLiteral("Mail"));
    ASSERT_EQ(off.spec.offerPasskeys, false);
    model->beginEditing(off);
    // Another option changed alone, with passkeys still off, needs no rebuild either.
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.privateMode = true; });
    EXPECT_FALSE(model->saveRebuilds()) << "still off";
    model->modifyDraft([](TarvockModel::Draft &draft) {
        draft.spec.privateMode = false;
        draft.spec.offerPasskeys = true;
    });
    // Only the change from off to on asks for a rebuild.
    EXPECT_TRUE(model->saveRebuilds());
    ASSERT_TRUE(settled(model->save()));
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    // A save that only writes the settings leaves the bundle's own record alone.
    const QString seed = appNamed(QStringLiteral("Mail")).bundle + QStringLiteral("/Contents/Resources/seed.json");
    QFile file(seed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<SiteAppCore::AppSpec> built = SiteAppCore::AppSpec::fromJson(file.readAll());
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->offerPasskeys, true);
}

TEST_F(MakingTest, QuittingWithoutProcessesAnswersFalseAtOnce)
{
    const MadeApp mail = madeMail();
    // With no process callbacks set, quitAndWait finds nothing to quit and answers false in a
    // finished future.
    const QFuture<bool> none = model->quitAndWait(mail);
    ASSERT_TRUE(none.isFinished());
    EXPECT_FALSE(none.result());
}

// A locked keyring asks the person at most once for one Make; a refusal is
// their answer: the app is made and opened, without a passkey row, and the
// window says so. Saving the app again once the keyring opens writes its row.
TEST_F(MakingTest, ALockedKeyringAsksOnceAMakeAndItsRefusalIsTold)
{
    namespace Words = SiteAppCore::TarvockWords;
    // Atomics, because the key callback can run on a build's worker thread while the test thread
    // reads these values.
    std::atomic<int> asks = 0;
    std::atomic<bool> unlocked = false;
    SiteAppCore::AppBuilder builder = place.builder();
    builder.signer = std::make_shared<SiteAppCore::Codesign>();
    const QString listFile = place.support + u'/' + maker + QStringLiteral("/passkey-apps.json");
    // The allow list gets its key from this callback, which counts each ask and gives no key until
    // unlocked is set.
    builder.passkeys = SiteAppCore::PasskeyAllowList(std::make_shared<SiteAppCore::DiskFiles>(false), listFile, [&] {
        ++asks;
        return unlocked ? std::optional(QByteArray(32, 'k')) : std::nullopt;
    });
    HarbrixUI::MacCalls calls;
    calls.open = [this](const QUrl &url) {
        opened.append(url.toLocalFile());
        return true;
    };
    // Replaces the fixture's model so that its builder carries this allow list; the rule helper
    // hook is not set on this model.
    model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);

    // The notice expected after each refusal, built from the passkeysOff words for Mail and the
    // passkeysOffUntilUnlocked words for one app.
    const TarvockModel::Notice told{Words::passkeysOff({QStringLiteral("Mail")}), Words::passkeysOffUntilUnlocked(1)};
    const MadeApp mail = madeMail();
    // The whole make, from duplicate to signing, asked for the key exactly once.
    EXPECT_EQ(asks, 1);
    EXPECT_TRUE(QFileInfo::exists(mail.bundle + QStringLiteral("/Contents/_CodeSignature/CodeResources")));
    EXPECT_EQ(opened, QStringList{mail.bundle});
    // After a refusal, no row names Mail's bundle identifier.
    EXPECT_FALSE(builder.passkeys->names(mail.bundleId));
    EXPECT_EQ(model->notice(), told);

    // Clearing the notice lets the next check see whether the save raises it again.
    model->setNotice(std::nullopt);
    model->beginEditing(mail);
    EXPECT_TRUE(model->saveRebuilds()) << "its row needs a seal made for it";
    ASSERT_TRUE(settled(model->save()));
    EXPECT_EQ(asks, 2) << "a new Make or save asks again";
    EXPECT_EQ(model->notice(), told);

    model->setNotice(std::nullopt);
    // From here on, the callback hands out a key.
    unlocked = true;
    model->beginEditing(appNamed(QStringLiteral("Mail")));
    ASSERT_TRUE(settled(model->save()));
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_EQ(model->notice(), std::nullopt);
    // Opened directly with the same key, the list on disk holds one row. Its cdhash matches the
    // bundle as it is now, that is, the seal made by the last save.
    const SiteAppCore::PasskeyAllowList list(std::make_shared<SiteAppCore::DiskFiles>(false), listFile,
                                             QByteArray(32, 'k'));
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows().first().cdhash, SiteAppCore::Codesign::cdhash(mail.bundle));
}
