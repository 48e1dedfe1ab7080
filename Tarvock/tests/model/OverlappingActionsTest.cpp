// A person's actions overlap: an app is saved, updated, cleared or moved to
// the Trash while another action on it, or on the form, is under way. Each
// test holds one build at the signing step, acts meanwhile, lets it go and
// checks that every made app has one whole bundle and the latest save.
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/Failure.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "SiteAppCore/tests/RecordingFiles.h"

#include "MadeAppsFolder.h"
#include "QtPrinters.h"
#include "Settled.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThreadPool>
#include <QWaitCondition>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;
using HarbrixUI::StateFace;
using SiteAppCore::AppSpec;
using SiteAppCore::MadeApp;
using SiteAppCore::MakeError;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// Signs with the shipped tool. The signing of a bundle whose file name the
// test holds waits until the test lets it go, and then fails when the test
// asked for that.
class GateSigner : public SiteAppCore::Signer
{
public:
    // Marks a bundle file name as held; a sign call for it blocks until letGo or letAllGo removes
    // the mark.
    void hold(const QString &fileName)
    {
        const QMutexLocker locker(&m_lock);
        m_held.insert(fileName);
    }

    // Wakes every waiting sign call; each one then checks whether its own name is still held.
    void letGo(const QString &fileName)
    {
        const QMutexLocker locker(&m_lock);
        m_held.remove(fileName);
        m_changed.wakeAll();
    }

    void letAllGo()
    {
        const QMutexLocker locker(&m_lock);
        m_held.clear();
        m_changed.wakeAll();
    }

    // A failing name still waits while it is held, and once released it throws signingFailed
    // instead of signing.
    void fail(const QString &fileName)
    {
        const QMutexLocker locker(&m_lock);
        m_failing.insert(fileName);
    }

    // True while at least one sign call for that name sits at the gate; heldAt polls it to learn
    // that a build has reached signing.
    [[nodiscard]] bool waiting(const QString &fileName) const
    {
        const QMutexLocker locker(&m_lock);
        return m_waiting.value(fileName) > 0;
    }

    // Holds are matched on the bundle's file name alone, not its full path. The count goes up
    // before the wait and down after it, so waiting answers true exactly while a call is inside
    // the loop.
    QString sign(const QString &bundle, const Entitlements &entitlements) override
    {
        const QString name = QFileInfo(bundle).fileName();
        {
            QMutexLocker locker(&m_lock);
            ++m_waiting[name];
            // A loop rather than one wait, since wakeAll wakes every caller whatever name it waits
            // for.
            while (m_held.contains(name))
                m_changed.wait(&m_lock);
            --m_waiting[name];
            if (m_failing.contains(name))
                throw HarbrixKit::Failure(MakeError::signingFailed);
        }
        // The real signing runs after the lock is released, so other builds can reach the gate
        // meanwhile.
        return m_codesign.sign(bundle, entitlements);
    }

private:
    // Mutable so that the const waiting can lock it.
    mutable QMutex m_lock;
    QWaitCondition m_changed;
    QSet<QString> m_held;
    QSet<QString> m_failing;
    // Counts per name, because two builds of the same name can wait at once.
    QHash<QString, int> m_waiting;
    SiteAppCore::Codesign m_codesign;
};

// Three made apps of an older template, Chat, Mail and Notes, in the model's
// apps folder, made by a builder whose signing the test can hold.
struct Scene
{
    Scene()
    {
        SiteAppCore::AppBuilder builder = place.builder();
        builder.files = files;
        // Writes go through the recording files so a test can make one fail, and signing goes
        // through the gate.
        builder.signer = signer;
        HarbrixUI::MacCalls calls;
        calls.open = [this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        };
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
        for (const char *name : {"Chat", "Mail", "Notes"}) {
            // Each id is the lowercased name plus "-a1", for example mail-a1. Shell "0" lays the
            // apps out as an older template, which is why Update All has them to build.
            const AppSpec spec(QString::fromLatin1(name).toLower() + QStringLiteral("-a1"), QLatin1String(name),
                               QStringLiteral("https://example.com"));
            const QString bundle = place.addSpec(apps, spec, QStringLiteral("0"));
            writeFile(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"), "icon");
        }
        model->reload();
        mail = app(QStringLiteral("Mail"));
        notes = app(QStringLiteral("Notes"));
        // A cookies file for Mail under support's Cookies folder; the clearing and Trash rows
        // check that it goes away.
        cookies = place.support + QStringLiteral("/Cookies/") + mail.bundleId + QStringLiteral(".binarycookies");
        writeFile(cookies, "cookies");
    }

    ~Scene()
    {
        // No build is left waiting when a test ends, passed or failed.
        signer->letAllGo();
        // Waits for every task on the global thread pool, so none is still running when the
        // Scene's members are destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }

    [[nodiscard]] MadeApp app(const QString &name) const
    {
        for (const MadeApp &each : model->apps()) {
            if (each.spec.name == name)
                return each;
        }
        // An empty MadeApp when none matches; tests read its empty bundle path as "not listed".
        return {};
    }

    [[nodiscard]] std::optional<MadeApp> withId(const QString &bundleId) const
    {
        for (const MadeApp &each : model->apps()) {
            if (each.bundleId == bundleId)
                return each;
        }
        return std::nullopt;
    }

    // A build of that bundle waits at the gate.
    [[nodiscard]] bool heldAt(const QString &fileName) const
    {
        // Polls for up to ten seconds, handling events between checks.
        return QTest::qWaitFor([&] { return signer->waiting(fileName); }, 10000);
    }

    void edit(const MadeApp &app, const std::function<void(TarvockModel::Draft &)> &change)
    {
        model->beginEditing(app);
        model->modifyDraft(change);
    }

    static void rename(TarvockModel::Draft &draft, const char *name) { draft.spec.name = QLatin1String(name); }

    // The bundles in the apps folder, by bundle identifier; a staging folder
    // left behind counts under its own name.
    [[nodiscard]] QHash<QString, QStringList> bundles() const
    {
        QHash<QString, QStringList> found;
        // Hidden entries are listed too, so nothing left in the folder escapes the count.
        for (const QString &entry : QDir(apps).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const std::optional<QVariantMap> info =
                Platform::PropertyList::readDictionary(apps + u'/' + entry + QStringLiteral("/Contents/Info.plist"));
            // An entry without a readable Info.plist is keyed by its own name.
            found[info ? info->value(QStringLiteral("CFBundleIdentifier")).toString() : entry].append(entry);
        }
        return found;
    }

    void expectOneBundleEach(const char *what) const
    {
        const QHash<QString, QStringList> found = bundles();
        // More than one entry under one id means that two bundles of one app are in the folder.
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            EXPECT_EQ(it->size(), 1) << what << ": " << it.key().toStdString() << " in "
                                     << it->join(QStringLiteral(", ")).toStdString();
        QSet<QString> listed;
        // The model must list each bundle identifier only once.
        for (const MadeApp &each : model->apps()) {
            EXPECT_FALSE(listed.contains(each.bundleId)) << what << ": " << each.bundleId.toStdString() << " listed twice";
            listed.insert(each.bundleId);
        }
    }

    [[nodiscard]] std::optional<AppSpec> optionsOf(const QString &bundleId) const
    {
        // Reads the options file the builder keeps for that id; nullopt when it cannot be opened
        // or parsed.
        QFile file(model->builder().optionsURL(bundleId));
        return file.open(QIODevice::ReadOnly) ? AppSpec::fromJson(file.readAll()) : std::nullopt;
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    std::shared_ptr<SiteAppCore::RecordingFiles> files = std::make_shared<SiteAppCore::RecordingFiles>();
    std::shared_ptr<GateSigner> signer = std::make_shared<GateSigner>();
    std::unique_ptr<TarvockModel> model;
    QStringList opened;
    MadeApp mail;
    MadeApp notes;
    QString cookies;
    // Futures started inside a row's act, which the loop waits on later.
    QList<QFuture<void>> pending;
};

} // namespace

// Update All works on Chat while Mail waits its turn; whatever the user does
// to Mail meanwhile holds when Mail's turn comes.
TEST(OverlappingActions, WhatIsDoneToAnAppWaitingInUpdateAllHolds)
{
    struct Row
    {
        const char *name;
        std::function<void(Scene &)> act;     // while Chat builds
        std::function<void(Scene &)> onTurn;  // once Chat is done
        std::function<void(Scene &)> check;
    };
    // Shared check for the rename rows: the app is listed as Letters under Mail's old id, its
    // bundle is Letters.app, and Mail.app is gone.
    const auto renamed = [](Scene &s) {
        const MadeApp letters = s.app(QStringLiteral("Letters"));
        EXPECT_EQ(letters.bundleId, s.mail.bundleId);
        EXPECT_EQ(QFileInfo(letters.bundle).fileName(), QStringLiteral("Letters.app"));
        EXPECT_FALSE(QFileInfo::exists(s.mail.bundle));
    };
    const QList<Row> rows{
        {"settings saved",
         [](Scene &s) {
             // A zoom change alone saves only the settings, with no rebuild.
             s.edit(s.mail, [](TarvockModel::Draft &draft) { draft.spec.zoom = 1.5; });
             ASSERT_TRUE(settled(s.model->save()));
         },
         {},
         [](Scene &s) {
             EXPECT_EQ(s.app(QStringLiteral("Mail")).spec.zoom, 1.5);
             EXPECT_EQ(s.optionsOf(s.mail.bundleId).value_or(AppSpec()).zoom, 1.5);
             // Update All still builds Mail afterwards, and it uses the zoom saved meanwhile.
             EXPECT_EQ(s.model->updateMarks().value(s.mail.bundleId), StateFace::done());
             EXPECT_FALSE(s.model->outdated().contains(s.mail.bundleId)) << "it was updated with its new settings";
         }},
        {"renamed",
         [](Scene &s) {
             s.edit(s.mail, [](TarvockModel::Draft &draft) { Scene::rename(draft, "Letters"); });
             ASSERT_TRUE(settled(s.model->save()));
         },
         {}, renamed},
        {"moved to the Trash",
         [](Scene &s) {
             // ask opens the Trash question and confirmAsk carries it out.
             ASSERT_TRUE(settled(s.model->ask(TarvockModel::Ask::Kind::trash, s.mail)));
             ASSERT_TRUE(settled(s.model->confirmAsk()));
         },
         {},
         [](Scene &s) {
             EXPECT_EQ(s.withId(s.mail.bundleId), std::nullopt);
             EXPECT_FALSE(s.bundles().contains(s.mail.bundleId));
         }},
        {"renamed as its turn comes",
         [](Scene &s) {
             // Two names are held. The save waits at Letters.app, and Mail.app stays held until
             // the end, so a build of Mail under its old name would wait there.
             s.signer->hold(QStringLiteral("Letters.app"));
             s.signer->hold(QStringLiteral("Mail.app"));
             s.edit(s.mail, [](TarvockModel::Draft &draft) { Scene::rename(draft, "Letters"); });
             s.pending.append(s.model->save());
             ASSERT_TRUE(s.heldAt(QStringLiteral("Letters.app")));
         },
         [](Scene &s) {
             s.signer->letGo(QStringLiteral("Letters.app"));
             ASSERT_TRUE(settled(s.pending.takeFirst()));
         },
         renamed},
    };
    for (const Row &row : rows) {
        Scene s;
        const QString chat = s.app(QStringLiteral("Chat")).bundleId;
        // Chat is built first, so holding it keeps Mail waiting in the queue.
        s.signer->hold(QStringLiteral("Chat.app"));
        const QFuture<void> all = s.model->updateAll();
        ASSERT_TRUE(s.heldAt(QStringLiteral("Chat.app"))) << row.name;
        // Mail carries the waiting mark before the row acts.
        ASSERT_EQ(s.model->updateMarks().value(s.mail.bundleId), StateFace::waiting()) << row.name;

        row.act(s);
        s.signer->letGo(QStringLiteral("Chat.app"));
        // Waits until Chat is marked done, which is the point where Mail's turn comes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.model->updateMarks().value(chat) == StateFace::done(); }, 10000))
            << row.name;
        if (row.onTurn)
            row.onTurn(s);
        // Releases anything still held, so Update All and the row's futures can finish.
        s.signer->letAllGo();
        ASSERT_TRUE(settled(all)) << row.name;
        for (const QFuture<void> &each : std::as_const(s.pending))
            ASSERT_TRUE(settled(each)) << row.name;

        EXPECT_EQ(s.model->makeProblem(), std::nullopt) << row.name;
        s.expectOneBundleEach(row.name);
        row.check(s);
        // Notes, which no row touches, must still be updated.
        EXPECT_EQ(s.model->updateMarks().value(s.notes.bundleId), StateFace::done()) << row.name;
    }
}

// A save that builds Mail again, as Letters, is under way; the form may be
// cancelled meanwhile. Nothing else acts on Mail until the save is done, and
// a question held off meanwhile is carried out on the app as the save left it.
TEST(OverlappingActions, NothingActsOnAnAppWhileItsSaveRuns)
{
    using Kind = TarvockModel::Ask::Kind;
    struct Row
    {
        const char *name;
        bool cancel;
        std::function<QFuture<void>(Scene &)> act; // while the save runs
        std::function<void(Scene &)> after;        // once everything is done
    };
    // Turns on trashing logins, opens the question and confirms it; the future of the confirm is
    // returned and settled later.
    const auto askFirst = [](Kind kind) {
        return [kind](Scene &s) {
            s.model->setTrashLogins(true);
            EXPECT_TRUE(settled(s.model->ask(kind, s.mail)));
            return s.model->confirmAsk();
        };
    };
    // After the save, the question is still open and nothing has been removed. Confirming it then
    // removes the cookies. Clear keeps Mail's bundle, and Trash removes it.
    const auto questionStays = [](Kind kind) {
        return [kind](Scene &s) {
            ASSERT_TRUE(s.model->asking().has_value());
            EXPECT_EQ(s.model->asking()->kind, kind);
            EXPECT_TRUE(QFileInfo::exists(s.cookies)) << "nothing was cleared or trashed";
            ASSERT_TRUE(settled(s.model->confirmAsk()));
            EXPECT_EQ(s.model->makeProblem(), std::nullopt);
            EXPECT_FALSE(QFileInfo::exists(s.cookies));
            EXPECT_EQ(s.withId(s.mail.bundleId).has_value(), kind == Kind::clear);
            EXPECT_EQ(s.bundles().value(s.mail.bundleId).size(), kind == Kind::clear ? 1 : 0);
        };
    };
    // Holding Mail.app means any build of Mail under its old name would stay at the gate until
    // letAllGo.
    const auto update = [](Scene &s) {
        s.signer->hold(QStringLiteral("Mail.app"));
        return s.model->updateApp(s.mail);
    };
    const auto updateAll = [](Scene &s) {
        s.signer->hold(QStringLiteral("Mail.app"));
        return s.model->updateAll();
    };
    const QList<Row> rows{
        {"update", false, update, {}},
        {"update after Cancel", true, update, {}},
        {"update all after Cancel", true, updateAll, {}},
        {"Trash", false, askFirst(Kind::trash), questionStays(Kind::trash)},
        {"Trash after Cancel", true, askFirst(Kind::trash), questionStays(Kind::trash)},
        {"clearing after Cancel", true, askFirst(Kind::clear), questionStays(Kind::clear)},
    };
    for (const Row &row : rows) {
        Scene s;
        // The save renames Mail to Letters and is held at signing.
        s.signer->hold(QStringLiteral("Letters.app"));
        s.edit(s.mail, [](TarvockModel::Draft &draft) { Scene::rename(draft, "Letters"); });
        const QFuture<void> save = s.model->save();
        ASSERT_TRUE(s.heldAt(QStringLiteral("Letters.app"))) << row.name;
        if (row.cancel)
            s.model->leaveDraft();
        EXPECT_TRUE(s.model->isBusy(s.mail.bundleId)) << row.name;

        const QFuture<void> second = row.act(s);
        // The save is let go first; letAllGo then frees whatever the second action was holding.
        s.signer->letGo(QStringLiteral("Letters.app"));
        ASSERT_TRUE(settled(save)) << row.name;
        s.signer->letAllGo();
        ASSERT_TRUE(settled(second)) << row.name;

        EXPECT_FALSE(s.model->isBusy(s.mail.bundleId)) << row.name;
        EXPECT_EQ(s.model->makeProblem(), std::nullopt) << row.name;
        s.expectOneBundleEach(row.name);
        // Whatever the row did, Mail ends up as Letters, with its options file saying so.
        EXPECT_EQ(s.app(QStringLiteral("Letters")).bundleId, s.mail.bundleId) << row.name;
        EXPECT_EQ(s.optionsOf(s.mail.bundleId).value_or(AppSpec()).name, QStringLiteral("Letters")) << row.name;
        if (row.after)
            row.after(s);
    }
}

// A make or save under way when the form is cancelled and another draft
// begins ends without touching that draft or the screen.
TEST(OverlappingActions, AnOutcomeTouchesOnlyTheDraftItWasMadeFor)
{
    struct Row
    {
        const char *name;
        bool fails;
        std::function<QFuture<void>(Scene &)> start; // makes or saves "Notes 2"
    };
    // Duplicating Notes gives a draft named "Notes 2", the name the gate holds.
    const auto make = [](Scene &s) {
        s.model->duplicate(s.notes);
        return s.model->make();
    };
    const auto save = [](Scene &s) {
        s.edit(s.notes, [](TarvockModel::Draft &draft) { Scene::rename(draft, "Notes 2"); });
        return s.model->save();
    };
    const QList<Row> rows{
        {"make", false, make},
        {"failed make", true, make},
        {"save", false, save},
        {"failed save", true, save},
    };
    for (const Row &row : rows) {
        Scene s;
        const QString made = QStringLiteral("Notes 2");
        const QString bundle = made + QStringLiteral(".app");
        // A failing row also throws at the gate once it is released.
        s.signer->hold(bundle);
        if (row.fails)
            s.signer->fail(bundle);
        const QFuture<void> first = row.start(s);
        ASSERT_TRUE(s.heldAt(bundle)) << row.name;

        // Cancels the first form and opens Mail's edit form with a zoom change while the build
        // waits.
        s.model->leaveDraft();
        s.edit(s.mail, [](TarvockModel::Draft &draft) { draft.spec.zoom = 2; });
        const std::optional<TarvockModel::Draft> draft = s.model->draft();
        s.signer->letGo(bundle);
        ASSERT_TRUE(settled(first)) << row.name;

        // The first build's outcome must leave this new draft, the edit screen and the problem
        // line untouched.
        EXPECT_EQ(s.model->draft(), draft) << row.name;
        EXPECT_EQ(s.model->editing(), s.mail) << row.name;
        EXPECT_EQ(s.model->screen(), TarvockModel::Screen::edit) << row.name;
        EXPECT_EQ(s.model->makeProblem(), std::nullopt) << row.name;
        EXPECT_FALSE(s.model->making()) << row.name;
        // On success the new bundle exists and is listed; on failure it is neither.
        EXPECT_EQ(QFileInfo::exists(s.apps + u'/' + bundle), !row.fails) << row.name;
        EXPECT_EQ(s.app(made).bundle.isEmpty(), row.fails) << row.name;
        s.expectOneBundleEach(row.name);
    }
}

// The settings file cannot be written: the make, save or update fails, and
// the apps folder holds the apps as they were.
TEST(OverlappingActions, NoFailureLeavesAHalfMadeAppInTheLibrary)
{
    struct Row
    {
        const char *name;
        std::function<QFuture<void>(Scene &)> act;
    };
    const QList<Row> rows{
        {"make",
         [](Scene &s) {
             s.model->duplicate(s.notes);
             return s.model->make();
         }},
        {"renaming save",
         [](Scene &s) {
             s.edit(s.mail, [](TarvockModel::Draft &draft) { Scene::rename(draft, "Letters"); });
             return s.model->save();
         }},
        {"update", [](Scene &s) { return s.model->updateApp(s.mail); }},
    };
    for (const Row &row : rows) {
        Scene s;
        const QHash<QString, QStringList> before = s.bundles();
        const QList<MadeApp> listed = s.model->apps();
        // Every write to a file named options.json through the recording files fails.
        s.files->failOn(QStringLiteral("write"), QStringLiteral("options.json"));
        ASSERT_TRUE(settled(row.act(s))) << row.name;

        // The problem line names the write failure.
        EXPECT_EQ(s.model->makeProblem(), Words::makeFailed(Words::cantWrite())) << row.name;
        // The apps folder holds the same entries under the same ids as before.
        EXPECT_EQ(s.bundles(), before) << row.name;
        s.model->reload();
        EXPECT_EQ(s.model->apps(), listed) << row.name;
        // No _CodeSignature inside Mail's bundle shows that no signed rebuild has taken the place
        // of the earlier bundle.
        EXPECT_FALSE(QFileInfo::exists(s.mail.bundle + QStringLiteral("/Contents/_CodeSignature"))) << row.name
            << ": the earlier bundle stays";
    }
}
