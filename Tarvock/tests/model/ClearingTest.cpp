/*
 * Tests TarvockModel's ask-then-confirm flow for clearing a made app's website data and for moving
 * the app to the Trash. SetUp builds the model over a RecordingFiles file layer, whose failOn
 * makes chosen file calls fail, and gives it an open call that only records paths. It then adds
 * one app, Mail, and writes a 5000-byte cookie file for it. running() installs process hooks so
 * that Mail shows as pid 4711 and either quits when asked or never does. withKeyring rebuilds the
 * model with a passkey allow list whose key source each test counts.
 */
#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/passkeys/PasskeyAllowList.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "SiteAppCore/tests/RecordingFiles.h"

#include "MadeAppsFolder.h"
#include "Settled.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::MadeApp;
using Kind = TarvockModel::Ask::Kind;
namespace Words = SiteAppCore::TarvockWords;

namespace {

class ClearingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.files = files;
        HarbrixUI::MacCalls calls;
        // open only records the local path and reports success, so the tests can see which apps
        // were opened again without starting anything.
        calls.open = [this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        };
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        // Mail is added after the model exists; reload() picks it up, and `mail` is the model's
        // own record of it, with the bundle, bundleId and spec that later calls are compared
        // against.
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
        model->reload();
        EXPECT_EQ(model->apps().size(), 1);
        mail = model->apps().value(0);
        // The cookie file sits under support/Cookies and is named after the bundle id, the place
        // the model measures and clears for Mail.
        cookies = place.support + QStringLiteral("/Cookies/") + mail.bundleId + QStringLiteral(".binarycookies");
        // 5000 bytes gives AskingMeasuresTheWebsiteData a lower bound of 5000 to compare the
        // measured size against.
        writeFile(cookies, QByteArray(5000, 'c'));
    }

    // The app runs as pid 4711 and quits when asked, or never.
    void running(bool quits)
    {
        // The first hook returns pid 4711 for Mail's bundle while `ended` is false and no pid for
        // anything else. The second sets `ended` to `quits`, so with quits false the app keeps
        // showing as alive. The third reports the pid alive until `ended` is set.
        model->setProcesses({[this](const QString &bundle) {
                                 return bundle == mail.bundle && !ended ? QList<qint64>{4711} : QList<qint64>();
                             },
                             [this, quits](qint64) { ended = quits; },
                             [this](qint64) { return !ended; }});
        // Tells the model that Mail started as pid 4711, which puts it into running().
        model->runningChanged(mail.bundleId, 4711, true);
    }

    void confirm(Kind kind)
    {
        // ask must settle first, because confirmAsk acts on the question it stored; with no
        // question stored, confirmAsk does nothing, as ConfirmingWithNoQuestionDoesNothing shows.
        ASSERT_TRUE(settled(model->ask(kind, mail)));
        ASSERT_TRUE(settled(model->confirmAsk()));
    }

    // A model whose passkey allow list asks `keyring` for its key, with Mail
    // and Notes each holding a row signed while the keyring was open.
    void withKeyring(const SiteAppCore::PasskeyAllowList::KeySource &keyring)
    {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.files = files;
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        // The allow list is given its own DiskFiles, not the recording `files`, so its writes
        // reach listFile and do not depend on the failOn rules of the tests.
        builder.passkeys = SiteAppCore::PasskeyAllowList(std::make_shared<SiteAppCore::DiskFiles>(false), listFile,
                                                         keyring);
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt,
                                               place.defaults);
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
        const QString notes = place.addApp(apps, QStringLiteral("Notes"), QStringLiteral("notes"));
        model->reload();
        // Removing the list first leaves exactly the two rows written below, as the ASSERT_EQ
        // checks.
        QFile::remove(listFile);
        // Rows are written through keyed(), which holds the key itself, so setting them up never
        // calls the counted keyring; both rows use Mail's address.
        keyed().put({mail.bundleId, QStringLiteral("ab12"), mail.bundle, mail.spec.address, {}, {}});
        keyed().put({notesId, QStringLiteral("cd34"), notes, mail.spec.address, {}, {}});
        ASSERT_EQ(keyed().rows().size(), 2);
    }

    [[nodiscard]] SiteAppCore::PasskeyAllowList keyed() const
    {
        // Opens the same listFile with a fixed key of 32 'k' bytes, matching the open keyring, so
        // its rows and names can be read back after the model wrote them.
        return {std::make_shared<SiteAppCore::DiskFiles>(false), listFile, QByteArray(32, 'k')};
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    const QString listFile = allowListIn(place.support);
    // Has to match the bundle id that addApp gives Notes;
    // ALockedKeyringAtATrashLeavesTheNextMakeToAsk finds Notes in apps() by it.
    const QString notesId = maker + QStringLiteral(".app.notes");
    std::shared_ptr<SiteAppCore::RecordingFiles> files = std::make_shared<SiteAppCore::RecordingFiles>();
    std::unique_ptr<TarvockModel> model;
    MadeApp mail;
    QString cookies;
    QStringList opened;
    // Shared with the running() hooks: once true, Mail has no pid and counts as ended.
    bool ended = false;
};

} // namespace

TEST_F(ClearingTest, AskingMeasuresTheWebsiteData)
{
    ASSERT_TRUE(settled(model->ask(Kind::clear, mail)));
    ASSERT_TRUE(model->asking().has_value());
    EXPECT_EQ(model->asking()->kind, Kind::clear);
    EXPECT_EQ(model->asking()->app, mail);
    // At least 5000, the size of the cookie file; other website data may add to it.
    EXPECT_GE(model->asking()->size, 5000);

    QFile::remove(cookies);
    ASSERT_TRUE(settled(model->ask(Kind::trash, mail)));
    // With the cookie file removed the measured size drops to 0, and a trash question measures the
    // data the same way as a clear.
    EXPECT_EQ(model->asking()->size, 0);
}

TEST_F(ClearingTest, ConfirmingWithNoQuestionDoesNothing)
{
    ASSERT_TRUE(settled(model->confirmAsk()));
    EXPECT_TRUE(QFileInfo::exists(cookies));
    // RecordingFiles saw no call, so no file was touched.
    EXPECT_TRUE(files->calls().isEmpty());
}

TEST_F(ClearingTest, ClearingOpensAgainOnlyAnAppThatWasQuitForIt)
{
    // Mail is not running yet, so clearing removes the cookies and opens nothing again.
    confirm(Kind::clear);
    EXPECT_EQ(model->asking(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(cookies));
    EXPECT_TRUE(opened.isEmpty());

    writeFile(cookies, "again");
    running(true);
    confirm(Kind::clear);
    EXPECT_FALSE(QFileInfo::exists(cookies));
    // Mail was running and quit for the clearing, so it is opened once more, from its bundle path.
    EXPECT_EQ(opened, QStringList{mail.bundle});
    EXPECT_EQ(model->makeProblem(), std::nullopt);
}

TEST_F(ClearingTest, AnAppThatDoesNotQuitKeepsEverything)
{
    running(false);
    confirm(Kind::clear);
    // An app that never quits stops the clearing, and the problem names the app.
    EXPECT_EQ(model->makeProblem(), Words::didntQuit(QStringLiteral("Mail")));
    EXPECT_TRUE(QFileInfo::exists(cookies));
    EXPECT_TRUE(opened.isEmpty());

    confirm(Kind::trash);
    // The same app that does not quit also blocks the trash, and its bundle stays.
    EXPECT_TRUE(QFileInfo::exists(mail.bundle));
}

TEST_F(ClearingTest, AFailedClearingIsToldAndTheQuitAppStillComesBack)
{
    // Only the removal of the cookie file fails; the app has already quit by then.
    files->failOn(QStringLiteral("remove"), QStringLiteral(".binarycookies"));
    running(true);
    confirm(Kind::clear);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    // Even after a failed clearing, the app that was quit for it is opened again.
    EXPECT_EQ(opened, QStringList{mail.bundle});
}

TEST_F(ClearingTest, TrashLeavesTheEditorAndKeepsLogins)
{
    running(true);
    model->beginEditing(mail);
    ASSERT_NE(model->editing(), std::nullopt);
    confirm(Kind::trash);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_TRUE(model->apps().isEmpty());
    EXPECT_EQ(model->editing(), std::nullopt);
    // With trashing of logins off, which is the default here, the website data outlives the
    // trashed app.
    EXPECT_TRUE(QFileInfo::exists(cookies));
    // A trashed app is never reopened.
    EXPECT_TRUE(opened.isEmpty());

}

TEST_F(ClearingTest, TrashWithLoginsTickedRemovesTheWebsiteData)
{
    // Ticking this makes a trash also remove the app's website data.
    model->setTrashLogins(true);
    confirm(Kind::trash);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_FALSE(QFileInfo::exists(cookies));
}

TEST_F(ClearingTest, AFailedTrashMoveIsToldAndTheAppStays)
{
    files->failOn(QStringLiteral("trash"), QStringLiteral(".app"));
    // Both the move to the Trash and a removal of the .app are made to fail.
    files->failOn(QStringLiteral("remove"), QStringLiteral(".app"));
    confirm(Kind::trash);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    EXPECT_TRUE(QFileInfo::exists(mail.bundle));
    EXPECT_EQ(model->apps().size(), 1);
}

TEST_F(ClearingTest, ATrashMoveThatFailsAfterTheAppWentLeavesItsEditor)
{
    model->setTrashLogins(true);
    // The bundle leaves, and then removing the website data fails, so the failure comes after the
    // app is gone.
    files->failOn(QStringLiteral("remove"), QStringLiteral(".binarycookies"));
    model->beginEditing(mail);
    confirm(Kind::trash);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_EQ(model->editing(), std::nullopt);
    EXPECT_EQ(model->draft(), std::nullopt);
    // The editor is left for the library, because the app being edited no longer exists, even
    // though the trash as a whole reports a failure.
    EXPECT_EQ(model->screen(), TarvockModel::Screen::library);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    EXPECT_TRUE(model->apps().isEmpty());
}

TEST_F(ClearingTest, AnAppThatEndedOnItsOwnIsNotAskedToQuit)
{
    running(true);
    // Set before confirming: the pid hook then finds no Mail process, so the model neither asks it
    // to quit nor opens it again.
    ended = true;
    confirm(Kind::clear);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(cookies));
    EXPECT_TRUE(opened.isEmpty()) << "it was not running";
    EXPECT_TRUE(model->running().isEmpty());
}

TEST_F(ClearingTest, AQuitAppLeavesTheRunningSetAlsoOnceTrashed)
{
    running(true);
    confirm(Kind::trash);
    ASSERT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_TRUE(model->running().isEmpty());

    // Its end reported after it left the library still drops it.
    ended = false;
    place.addApp(apps, QStringLiteral("Notes"), QStringLiteral("notes"));
    model->reload();
    const MadeApp notes = model->apps().value(0);
    model->runningChanged(notes.bundleId, 4712, true);
    // Notes' bundle is removed on disk and the library reloaded, so Notes has left the library
    // before its end is reported.
    QDir(notes.bundle).removeRecursively();
    model->reload();
    model->runningChanged(notes.bundleId, 4712, false);
    EXPECT_TRUE(model->running().isEmpty());
    // An end reported for an unknown bundle id, with no pid, leaves the running set empty.
    model->runningChanged(QStringLiteral("org.other.app"), std::nullopt, false);
    EXPECT_TRUE(model->running().isEmpty());
}

// Taking an app's row out of the passkey allow list needs no key: whatever
// the keyring would say, the Trash puts no question to the person, leaves no
// row of the app and the other apps' rows as they were.
TEST_F(ClearingTest, TheTrashTakesTheAppsPasskeyRowWithoutAskingTheKeyring)
{
    // Three key sources: the key the rows were signed with, a refused unlock, and a different key;
    // none of them should matter to the trash.
    const struct
    {
        const char *name;
        std::optional<QByteArray> key;
    } keyrings[] = {
        {"open", QByteArray(32, 'k')},
        {"locked, the person refuses", std::nullopt},
        {"new, with a key of its own", QByteArray(32, 'n')},
    };
    for (const auto &keyring : keyrings) {
        SCOPED_TRACE(keyring.name);
        // Counts how often the key source is called; every case expects 0.
        std::atomic<int> asks = 0;
        // Each pass rebuilds the model and rewrites the list with Mail's and Notes' rows, so the
        // passes start alike.
        withKeyring([&] {
            ++asks;
            return keyring.key;
        });
        confirm(Kind::trash);
        EXPECT_FALSE(QFileInfo::exists(mail.bundle));
        // Only Notes' row is left: Mail's row went with its app, and the other row was kept.
        EXPECT_EQ(passkeyRowIds(listFile), QStringList{notesId});
        EXPECT_EQ(asks, 0);
    }
}

// A locked keyring at a Trash is no answer for what comes after: the next
// Make asks again and, given the key, writes its row.
TEST_F(ClearingTest, ALockedKeyringAtATrashLeavesTheNextMakeToAsk)
{
    std::atomic<int> asks = 0;
    std::atomic<bool> unlocked = false;
    withKeyring([&] {
        ++asks;
        // The key source refuses until `unlocked` is set, then gives the key the rows were signed
        // with.
        return unlocked ? std::optional(QByteArray(32, 'k')) : std::nullopt;
    });
    confirm(Kind::trash);
    // Even with the keyring locked, the trash takes Mail's row and leaves Notes' row.
    EXPECT_EQ(passkeyRowIds(listFile), QStringList{notesId});

    unlocked = true;
    const auto notes = std::find_if(model->apps().begin(), model->apps().end(),
                                    [this](const MadeApp &app) { return app.bundleId == notesId; });
    ASSERT_NE(notes, model->apps().end());
    // Duplicating Notes and renaming the copy Post gives a new app, so make() has to write a new
    // passkey row and needs the key.
    model->duplicate(*notes);
    model->modifyDraft([](TarvockModel::Draft &draft) { draft.spec.name = QStringLiteral("Post"); });
    ASSERT_TRUE(settled(model->make()));
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    // A count of 1 shows that the locked answer at the trash was not remembered, and that make()
    // asked once.
    EXPECT_EQ(asks, 1) << "the Make alone asked";
    const auto post = std::find_if(model->apps().begin(), model->apps().end(),
                                   [](const MadeApp &app) { return app.spec.name == u"Post"; });
    ASSERT_NE(post, model->apps().end());
    // The new row can be read with the 'k' key, so it was signed with the key that the unlocked
    // keyring returned.
    EXPECT_TRUE(keyed().names(post->bundleId));
    EXPECT_EQ(keyed().rows().size(), 2) << "Notes' row and the new app's";
}
