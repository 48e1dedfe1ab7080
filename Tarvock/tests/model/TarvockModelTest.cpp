/*
 * Tests TarvockModel against app bundles laid out on disk by MadeAppsFolder: how it scans the
 * current and earlier apps folders into one library, keeps folder choices in its defaults file,
 * and announces changes only when something changed. It also covers the gallery, whose plates are
 * built in the background and dropped when stale, the rules for moving between screens and drafts,
 * numbering of duplicates, tracking of running apps by process id, and the wording of notices for
 * an app that can't be opened or shown.
 */
#include "Tarvock/model/TarvockModel.h"

#include "Platform/tests/TestPrograms.h"

#include "MadeAppsFolder.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::GalleryPack;
using SiteAppCore::MadeApp;

namespace {

QStringList namesOf(const QList<MadeApp> &apps)
{
    QStringList names;
    for (const MadeApp &app : apps)
        names.append(app.spec.name);
    return names;
}

GalleryPack::Entry entry(const QString &id, const QString &name, const QString &address, bool show = true)
{
    // Every entry shares version 1 and group mail; only show varies, to hide an entry from the
    // gallery.
    GalleryPack::Entry e;
    e.id = id;
    e.v = 1;
    e.name = name;
    e.group = QStringLiteral("mail");
    e.address = address;
    e.line = name + QStringLiteral(" in a window");
    e.show = show;
    return e;
}

TarvockModel::Gallery galleryOf(QList<GalleryPack::Entry> entries, const QString &folder = QStringLiteral("/nowhere"))
{
    GalleryPack pack;
    pack.version = 3;
    pack.entries = std::move(entries);
    return {pack, folder};
}

class TarvockModelTest : public ::testing::Test
{
protected:
    std::unique_ptr<TarvockModel> model(const QString &folder)
    {
        // Each model reads and writes the fixture's defaults file, so folder choices persist
        // between models of one test.
        return std::make_unique<TarvockModel>(place.builder(), folder, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt, place.defaults);
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    const QString older = place.path(QStringLiteral("Older"));
};

} // namespace

TEST_F(TarvockModelTest, ListsTheAppsOfEveryFolderOnceInNameOrder)
{
    place.addApp(apps, QStringLiteral("Mail 10"), QStringLiteral("mail10-a1b2c3"));
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"), QStringLiteral("0"));
    place.addApp(older, QStringLiteral("mail 2"), QStringLiteral("mail2-a1b2c3"));
    place.addApp(older, QStringLiteral("Mail"), QStringLiteral("oldmail-a1b2c3"));

    auto m = model(apps);
    // The earlier list repeats the apps folder with a trailing slash and names a folder that
    // doesn't exist; neither adds apps, so each folder is scanned once.
    m->setEarlierFolders({older, apps + u'/', place.path(QStringLiteral("missing"))});
    m->reload();

    // Ordering ignores case and compares numbers by value, so mail 2 comes before Mail 10.
    EXPECT_EQ(namesOf(m->apps()), (QStringList{QStringLiteral("Mail"), QStringLiteral("Mail"), QStringLiteral("mail 2"),
                                               QStringLiteral("Mail 10")}));
    // Equal names keep the scan order: the apps folder first.
    EXPECT_EQ(m->apps()[0].bundle, apps + QStringLiteral("/Mail.app"));
    EXPECT_EQ(m->apps()[1].bundle, older + QStringLiteral("/Mail.app"));
    // Only the Mail app added with the extra "0" argument is reported as outdated.
    EXPECT_EQ(m->outdated(), QSet<QString>{maker + QStringLiteral(".app.mail-a1b2c3")});
}

TEST_F(TarvockModelTest, ChoosingAFolderKeepsTheOldOnesAndTheDefaults)
{
    const QString a = place.path(QStringLiteral("a"));
    const QString b = place.path(QStringLiteral("b"));
    const QString c = place.path(QStringLiteral("c"));
    place.addApp(b, QStringLiteral("Notes"), QStringLiteral("notes-a1b2c3"));
    auto m = model(c);
    ASSERT_TRUE(m->apps().isEmpty());

    // Choosing a folder puts the previous one at the front of the earlier list and rescans.
    m->setFolder(b);
    EXPECT_EQ(m->folder(), b);
    EXPECT_EQ(m->earlierFolders(), QStringList{c});
    EXPECT_EQ(namesOf(m->apps()), QStringList{QStringLiteral("Notes")});

    m->setFolder(a);
    EXPECT_EQ(m->earlierFolders(), (QStringList{b, c}));
    EXPECT_EQ(namesOf(m->apps()), QStringList{QStringLiteral("Notes")}) << "earlier folders are still scanned";

    // Returning to c takes it out of the earlier list, leaving a then b; choosing the current
    // folder again changes nothing.
    m->setFolder(c);
    EXPECT_EQ(m->earlierFolders(), (QStringList{a, b}));
    m->setFolder(c);
    EXPECT_EQ(m->earlierFolders(), (QStringList{a, b}));

    // The choice is kept in the defaults file, where defaultAppsFolder reads it back.
    QSettings stored(place.defaults, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("appsFolder")).toString(), c);
    EXPECT_EQ(stored.value(QStringLiteral("appsFoldersBefore")).toStringList(), (QStringList{a, b}));
    EXPECT_EQ(TarvockModel::defaultAppsFolder(place.defaults), c);
}

TEST_F(TarvockModelTest, TheAppsFolderDefaultsToApplicationsTarvock)
{
    // With no stored choice the default is Applications/Tarvock in the home folder.
    EXPECT_EQ(TarvockModel::defaultAppsFolder(place.path(QStringLiteral("none.ini"))),
              QDir::homePath() + QStringLiteral("/Applications/Tarvock"));
}

TEST_F(TarvockModelTest, AnnouncesOnlyRealChanges)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    auto m = model(apps);
    QSignalSpy field(m.get(), &TarvockModel::fieldChanged);
    QSignalSpy screen(m.get(), &TarvockModel::screenChanged);
    QSignalSpy appsSpy(m.get(), &TarvockModel::appsChanged);
    QSignalSpy draft(m.get(), &TarvockModel::draftChanged);
    QSignalSpy gallery(m.get(), &TarvockModel::galleryChanged);
    QSignalSpy plates(m.get(), &TarvockModel::galleryPlatesChanged);

    m->writeField(QStringLiteral("mail"));
    m->writeField(QStringLiteral("mail"));
    EXPECT_EQ(field.count(), 1);

    // The model starts on the library screen, so setting it again is not a change.
    m->setScreen(TarvockModel::Screen::library);
    EXPECT_EQ(screen.count(), 0);
    m->setScreen(TarvockModel::Screen::options);
    m->setScreen(TarvockModel::Screen::options);
    EXPECT_EQ(screen.count(), 1);

    m->reload();
    EXPECT_EQ(appsSpy.count(), 0) << "an unchanged library";
    place.addApp(apps, QStringLiteral("Notes"), QStringLiteral("notes-a1b2c3"));
    m->reload();
    EXPECT_EQ(appsSpy.count(), 1);

    // Starting to edit creates a draft and announces it once; a modification that leaves the draft
    // equal, named being true already, announces nothing, and one call changing two fields
    // announces once.
    m->beginEditing(m->apps().first());
    EXPECT_EQ(draft.count(), 1);
    m->modifyDraft([](TarvockModel::Draft &d) { d.named = true; });
    EXPECT_EQ(draft.count(), 1) << "an equal draft";
    m->modifyDraft([](TarvockModel::Draft &d) { d.customSize = true; d.customAgent = true; });
    EXPECT_EQ(draft.count(), 2) << "one change in place, one announcement";

    // The gallery has no equality: every set announces, plates follow only a new pack.
    const auto g = galleryOf({entry(QStringLiteral("post"), QStringLiteral("Post"), QStringLiteral("https://post.example"))});
    m->setGallery(g);
    // Plates are built in the background, so the test waits for the one shown entry's plate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->galleryPlates().size() == 1; }, 5000));
    const int platesBefore = plates.count();
    m->setGallery(g);
    QTest::qWait(50);
    EXPECT_EQ(gallery.count(), 2);
    EXPECT_EQ(plates.count(), platesBefore);
    EXPECT_EQ(m->galleryPlates().size(), 1);
}

TEST_F(TarvockModelTest, AStaleSetOfPlatesIsDropped)
{
    auto m = model(apps);
    m->setGallery(galleryOf({entry(QStringLiteral("post"), QStringLiteral("Post"), QStringLiteral("https://post.example"))}));
    // Two galleries set in a row: plates for the first must not arrive after the second, and an
    // entry with no usable address gets none.
    m->setGallery(galleryOf({entry(QStringLiteral("desk"), QStringLiteral("Desk"), QStringLiteral("https://desk.example")),
                             entry(QStringLiteral("bad"), QStringLiteral("Bad"), QStringLiteral("no address"))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->galleryPlates().contains(QStringLiteral("desk")); }, 5000));
    // The extra 100 ms leaves room for any plate of the first gallery to arrive, so its absence
    // shows it was dropped.
    QTest::qWait(100);
    EXPECT_EQ(m->galleryPlates().keys(), QStringList{QStringLiteral("desk")});
    EXPECT_EQ(m->galleryPlates().value(QStringLiteral("desk")).width(), 96);
}

TEST_F(TarvockModelTest, TheGalleryOpensOnlyFromTheLibraryWithShownEntries)
{
    auto m = model(apps);
    m->showGallery();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::library) << "no gallery";

    // A gallery whose entries are all hidden counts as none.
    m->setGallery(galleryOf({entry(QStringLiteral("post"), QStringLiteral("Post"), QStringLiteral("https://post.example"), false)}));
    m->showGallery();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::library) << "every entry hidden";
    EXPECT_FALSE(m->galleryInView());

    m->setGallery(galleryOf({entry(QStringLiteral("post"), QStringLiteral("Post"), QStringLiteral("https://post.example"))}));
    // With an empty library and a shown entry the gallery is in view even while the screen is
    // still library.
    EXPECT_TRUE(m->galleryInView()) << "an empty library shows the gallery";
    // showGallery changes the screen only from the library; from edit it does nothing.
    m->setScreen(TarvockModel::Screen::edit);
    m->showGallery();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::edit);
    m->setScreen(TarvockModel::Screen::library);
    m->showGallery();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::gallery);
}

TEST_F(TarvockModelTest, LeavingAGalleryDraftGoesBackToTheGalleryOnlyWithApps)
{
    auto m = model(apps);
    const auto post = entry(QStringLiteral("post"), QStringLiteral("Post"), QStringLiteral("https://post.invalid"));
    m->setGallery(galleryOf({post}));

    // A draft started from a gallery entry is marked fromGallery; leaving it returns to the
    // library while the library is empty, and to the gallery once it has apps.
    m->startFromGalleryEntry(post);
    ASSERT_TRUE(m->draft().has_value());
    EXPECT_TRUE(m->draft()->fromGallery);
    m->leaveDraft();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::library);
    EXPECT_FALSE(m->draft().has_value());

    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    m->reload();
    m->startFromGalleryEntry(post);
    m->leaveDraft();
    EXPECT_EQ(m->screen(), TarvockModel::Screen::gallery);
}

TEST_F(TarvockModelTest, EditRequestsOpenOnlyAppsOfTheLibrary)
{
    auto m = model(apps);
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));

    // An unknown id opens nothing but still reloads, which picks up the app added after the model
    // was built.
    m->editApp(maker + QStringLiteral(".app.other-a1b2c3"));
    EXPECT_FALSE(m->draft().has_value());
    EXPECT_EQ(m->apps().size(), 1) << "the library was reloaded";

    m->editApp(maker + QStringLiteral(".app.mail-a1b2c3"));
    ASSERT_TRUE(m->editing().has_value());
    EXPECT_EQ(m->editing()->spec.name, QStringLiteral("Mail"));
    EXPECT_EQ(m->screen(), TarvockModel::Screen::edit);
    ASSERT_TRUE(m->draft().has_value());
    // Editing an app keeps the icon of its existing bundle and leaves looking off.
    EXPECT_EQ(m->draft()->keepsIconOf, apps + QStringLiteral("/Mail.app"));
    EXPECT_FALSE(m->draft()->looking);
}

TEST_F(TarvockModelTest, DuplicatesTakeTheFirstFreeNumber)
{
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    place.addApp(apps, QStringLiteral("Mail 2"), QStringLiteral("mailtwo-a1b2c3"));
    place.addApp(apps, QStringLiteral("mail 3"), QStringLiteral("mailthree-a1b2c3"));
    auto m = model(apps);

    const struct
    {
        const char *from;
        const char *copy;
    } cases[] = {{"Mail", "Mail 3"}, {"Mail 2", "Mail 2 2"}};
    // Numbers start at 2 and a name is taken only on an exact match: Mail 2 is taken but mail 3
    // differs in case, so the copy of Mail is Mail 3; a copy of Mail 2 numbers the whole name,
    // giving Mail 2 2.
    for (const auto &c : cases) {
        const auto app = std::find_if(m->apps().cbegin(), m->apps().cend(),
                                      [&](const MadeApp &a) { return a.spec.name == QLatin1String(c.from); });
        ASSERT_NE(app, m->apps().cend());
        m->duplicate(*app);
        ASSERT_TRUE(m->draft().has_value());
        EXPECT_EQ(m->draft()->spec.name, QLatin1String(c.copy)) << c.from;
        // A duplicate is a new app: a fresh id, nothing being edited, the new-app screen.
        EXPECT_NE(m->draft()->spec.id, app->spec.id);
        EXPECT_FALSE(m->editing().has_value());
        EXPECT_EQ(m->screen(), TarvockModel::Screen::newApp);
    }
}

TEST_F(TarvockModelTest, AQuitAppStaysRunningWhileAnotherCopyRuns)
{
    const QString bundle = place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    const QString id = maker + QStringLiteral(".app.mail-a1b2c3");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/Shell");
    QDir().mkpath(QFileInfo(executable).path());
    // The bundle's executable is a copy of the sleep test program, so a real process can run it.
    ASSERT_TRUE(QFile::copy(TestPrograms::find(QStringLiteral("sleep")), executable));
    auto m = model(apps);

    // A launch for an id that isn't in the library, or with no id, is ignored.
    m->runningChanged(QStringLiteral("org.other.app"), std::nullopt, true);
    m->runningChanged(std::nullopt, std::nullopt, true);
    EXPECT_TRUE(m->running().isEmpty());

    m->runningChanged(id, 1, true);
    EXPECT_EQ(m->running(), QSet<QString>{id});

    QProcess copy;
    copy.start(executable, {QStringLiteral("30")});
    ASSERT_TRUE(copy.waitForStarted());
    // An end reported for a pid other than the live copy's keeps the id, since a process still
    // runs the bundle's executable.
    m->runningChanged(id, copy.processId() + 100000, false);
    EXPECT_EQ(m->running(), QSet<QString>{id}) << "another copy still runs";

    // An end for the copy's own pid clears the id although that process lives until killed below,
    // so the ended pid is never counted as another copy.
    m->runningChanged(id, copy.processId(), false);
    EXPECT_TRUE(m->running().isEmpty()) << "the copy that runs is the one that ended";
    copy.kill();
    copy.waitForFinished();
}

// The holding folder is named with the home folder written as ~, but only when the path lies
// inside home by whole folders: a sibling whose name starts like home keeps its full path.
TEST(TarvockModelNotices, TheDetailNamesTheHoldingFolderWithHomeAsTilde)
{
    const QString home = QDir::homePath();
    const struct
    {
        const char *name;
        QString path;
        QString folder;
    } cases[] = {
        {"an app in the home folder's apps folder", home + QStringLiteral("/Applications/Tarvock/Mail.app"),
         QStringLiteral("~/Applications/Tarvock")},
        {"an app right in the home folder", home + QStringLiteral("/Mail.app"), QStringLiteral("~")},
        {"an app on another disk", QStringLiteral("/Volumes/Apps/Mail.app"), QStringLiteral("/Volumes/Apps")},
        {"a folder whose name starts like the home folder's", home + QStringLiteral("2/Mail.app"), home + u'2'},
    };
    for (const auto &c : cases) {
        const TarvockModel::Notice open = TarvockModel::couldntOpen(QStringLiteral("Mail"), c.path);
        EXPECT_EQ(open.title, QStringLiteral("Couldn't open Mail")) << c.name;
        EXPECT_EQ(open.detail,
                  QStringLiteral("Nothing on this computer is set up to open it. It's in ") + c.folder + u'.')
            << c.name;
        const TarvockModel::Notice show = TarvockModel::couldntShow(QStringLiteral("Mail"), c.path);
        EXPECT_EQ(show.title, QStringLiteral("Couldn't show Mail in Finder")) << c.name;
        EXPECT_EQ(show.detail,
                  QStringLiteral("Nothing on this computer is set up to show it. It's in ") + c.folder + u'.')
            << c.name;
    }
}
