#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "SiteAppCore/tests/RecordingFiles.h"

#include "MadeAppsFolder.h"
#include "Settled.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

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
        calls.open = [this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        };
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail"));
        model->reload();
        EXPECT_EQ(model->apps().size(), 1);
        mail = model->apps().value(0);
        cookies = place.support + QStringLiteral("/Cookies/") + mail.bundleId + QStringLiteral(".binarycookies");
        writeFile(cookies, QByteArray(5000, 'c'));
    }

    // The app runs as pid 4711 and quits when asked, or never.
    void running(bool quits)
    {
        model->setProcesses({[this](const QString &bundle) {
                                 return bundle == mail.bundle && !ended ? QList<qint64>{4711} : QList<qint64>();
                             },
                             [this, quits](qint64) { ended = quits; },
                             [this](qint64) { return !ended; }});
        model->runningChanged(mail.bundleId, 4711, true);
    }

    void confirm(Kind kind)
    {
        ASSERT_TRUE(settled(model->ask(kind, mail)));
        ASSERT_TRUE(settled(model->confirmAsk()));
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    std::shared_ptr<SiteAppCore::RecordingFiles> files = std::make_shared<SiteAppCore::RecordingFiles>();
    std::unique_ptr<TarvockModel> model;
    MadeApp mail;
    QString cookies;
    QStringList opened;
    bool ended = false;
};

} // namespace

TEST_F(ClearingTest, AskingMeasuresTheWebsiteData)
{
    ASSERT_TRUE(settled(model->ask(Kind::clear, mail)));
    ASSERT_TRUE(model->asking().has_value());
    EXPECT_EQ(model->asking()->kind, Kind::clear);
    EXPECT_EQ(model->asking()->app, mail);
    EXPECT_GE(model->asking()->size, 5000);

    QFile::remove(cookies);
    ASSERT_TRUE(settled(model->ask(Kind::trash, mail)));
    EXPECT_EQ(model->asking()->size, 0);
}

TEST_F(ClearingTest, ConfirmingWithNoQuestionDoesNothing)
{
    ASSERT_TRUE(settled(model->confirmAsk()));
    EXPECT_TRUE(QFileInfo::exists(cookies));
    EXPECT_TRUE(files->calls().isEmpty());
}

TEST_F(ClearingTest, ClearingOpensAgainOnlyAnAppThatWasQuitForIt)
{
    confirm(Kind::clear);
    EXPECT_EQ(model->asking(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(cookies));
    EXPECT_TRUE(opened.isEmpty());

    writeFile(cookies, "again");
    running(true);
    confirm(Kind::clear);
    EXPECT_FALSE(QFileInfo::exists(cookies));
    EXPECT_EQ(opened, QStringList{mail.bundle});
    EXPECT_EQ(model->makeProblem(), std::nullopt);
}

TEST_F(ClearingTest, AnAppThatDoesNotQuitKeepsEverything)
{
    running(false);
    confirm(Kind::clear);
    EXPECT_EQ(model->makeProblem(), Words::didntQuit(QStringLiteral("Mail")));
    EXPECT_TRUE(QFileInfo::exists(cookies));
    EXPECT_TRUE(opened.isEmpty());

    confirm(Kind::trash);
    EXPECT_TRUE(QFileInfo::exists(mail.bundle));
}

TEST_F(ClearingTest, AFailedClearingIsToldAndTheQuitAppStillComesBack)
{
    files->failOn(QStringLiteral("remove"), QStringLiteral(".binarycookies"));
    running(true);
    confirm(Kind::clear);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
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
    EXPECT_TRUE(QFileInfo::exists(cookies));
    // A trashed app is never reopened.
    EXPECT_TRUE(opened.isEmpty());

}

TEST_F(ClearingTest, TrashWithLoginsTickedRemovesTheWebsiteData)
{
    model->setTrashLogins(true);
    confirm(Kind::trash);
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_FALSE(QFileInfo::exists(cookies));
}

TEST_F(ClearingTest, AFailedTrashMoveIsToldAndTheAppStays)
{
    files->failOn(QStringLiteral("trash"), QStringLiteral(".app"));
    files->failOn(QStringLiteral("remove"), QStringLiteral(".app"));
    confirm(Kind::trash);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    EXPECT_TRUE(QFileInfo::exists(mail.bundle));
    EXPECT_EQ(model->apps().size(), 1);
}

TEST_F(ClearingTest, ATrashMoveThatFailsAfterTheAppWentLeavesItsEditor)
{
    model->setTrashLogins(true);
    files->failOn(QStringLiteral("remove"), QStringLiteral(".binarycookies"));
    model->beginEditing(mail);
    confirm(Kind::trash);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_EQ(model->editing(), std::nullopt);
    EXPECT_EQ(model->draft(), std::nullopt);
    EXPECT_EQ(model->screen(), TarvockModel::Screen::library);
    EXPECT_EQ(model->makeProblem(), Words::makeFailed(Words::cantWrite()));
    EXPECT_TRUE(model->apps().isEmpty());
}

TEST_F(ClearingTest, AnAppThatEndedOnItsOwnIsNotAskedToQuit)
{
    running(true);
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
    QDir(notes.bundle).removeRecursively();
    model->reload();
    model->runningChanged(notes.bundleId, 4712, false);
    EXPECT_TRUE(model->running().isEmpty());
    model->runningChanged(QStringLiteral("org.other.app"), std::nullopt, false);
    EXPECT_TRUE(model->running().isEmpty());
}

// The keychain may first ask the user a question, which must not hold up
// the window: the Trash asks for the allow list's key off the GUI thread,
// and only for an app that has a row to take away.
TEST_F(ClearingTest, TheTrashAsksForThePasskeyKeyOffTheGuiThreadOnlyForARow)
{
    const QString listFile = place.support + u'/' + maker + QStringLiteral("/passkey-apps.json");
    QMutex lock;
    QList<QThread *> askedOn;
    SiteAppCore::AppBuilder builder = place.builder();
    builder.files = files;
    builder.passkeys = SiteAppCore::PasskeyAllowList(std::make_shared<SiteAppCore::DiskFiles>(false), listFile, [&] {
        const QMutexLocker locker(&lock);
        askedOn.append(QThread::currentThread());
        return std::optional(QByteArray(32, 'k'));
    });
    model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt,
                                           place.defaults);
    place.addApp(apps, QStringLiteral("Notes"), QStringLiteral("notes"));
    model->reload();
    const auto found = std::find_if(model->apps().begin(), model->apps().end(),
                                    [](const MadeApp &app) { return app.spec.name == u"Notes"; });
    ASSERT_NE(found, model->apps().end());
    const MadeApp unlisted = *found;
    ASSERT_TRUE(settled(model->ask(Kind::trash, unlisted)));
    ASSERT_TRUE(settled(model->confirmAsk()));
    EXPECT_FALSE(QFileInfo::exists(unlisted.bundle));
    EXPECT_TRUE(askedOn.isEmpty()) << "an app without a row";

    SiteAppCore::PasskeyAllowList signing(std::make_shared<SiteAppCore::DiskFiles>(false), listFile, QByteArray(32, 'k'));
    signing.put({mail.bundleId, QStringLiteral("ab12"), mail.bundle, mail.spec.address, {}, {}});
    ASSERT_EQ(signing.rows().size(), 1);
    confirm(Kind::trash);
    EXPECT_FALSE(QFileInfo::exists(mail.bundle));
    EXPECT_TRUE(signing.rows().isEmpty()) << "the row went with the app";
    ASSERT_EQ(askedOn.size(), 1);
    EXPECT_NE(askedOn.first(), QThread::currentThread());
}
