/*
 * Tests how TarvockModel turns typed text and gallery entries into a draft and fills the draft
 * from site look-ups served by a LoopbackServer on this machine. writeField starts a look-ahead
 * after a pause, and submitField, which stands for Return, creates the draft and takes over a
 * look-ahead that is waiting or finished. addressTyped with lookUpTypedAddress, leaveDraft and
 * startFromGalleryEntry each replace a look-up, and late answers are expected to be dropped.
 * pageRequests counts hits on the server, which is how the tests tell one look-up from two. One
 * test drives DraftLookup directly with a future that is already finished.
 */
#include "Tarvock/model/TarvockModel.h"

#include "Tarvock/model/DraftLookup.h"

#include "SiteAppCore/record/TarvockWords.h"

#include "LoopbackServer.h"
#include "MadeAppsFolder.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using namespace std::chrono_literals;
using SiteAppCore::GalleryPack;
using SiteAppCore::LoopbackServer;
using SiteAppCore::LookupProblem;

namespace {

QByteArray titled(const QByteArray &title)
{
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>Hi</body></html>";
}

// Builds a gallery entry with a tagline and a fix of 900 by 640; the tests later read these back
// as spec.width 900 and spec.height 640.
GalleryPack::Entry entry(const QString &id, const QString &name, const QString &address)
{
    GalleryPack::Entry e;
    e.id = id;
    e.v = 2;
    e.name = name;
    e.group = QStringLiteral("work");
    e.address = address;
    e.line = QStringLiteral("Notes for teams");
    GalleryPack::Fix fix;
    fix.size = QList<double>{900, 640};
    e.fix = fix;
    return e;
}

class DraftsTest : public ::testing::Test
{
protected:
    DraftsTest()
        : model(place.builder(), place.path(QStringLiteral("Apps")), loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt, place.defaults)
    {
        server.page("/alpha", titled("Alpha Site"));
        server.page("/beta", titled("Beta Site"));
    }

    int pageRequests(const QByteArray &target) const
    {
        // Counts the times the server was asked for `target`; a look-up that was taken over or
        // reused leaves this count at 1.
        return int(server.targets().count(target));
    }

    // Only a draft whose looking flag is off counts; with no draft this stays false.
    bool settled() const { return model.draft() && !model.draft()->looking; }

    MadeAppsFolder place;
    LoopbackServer server;
    TarvockModel model;
};

} // namespace

TEST_F(DraftsTest, ASubmittedAddressTakesTheSitesNameAndAddress)
{
    model.writeField(server.url(QStringLiteral("/alpha")).toString());
    model.submitField();
    ASSERT_TRUE(model.draft().has_value());
    EXPECT_EQ(model.screen(), TarvockModel::Screen::newApp);
    EXPECT_TRUE(model.draft()->looking);
    EXPECT_FALSE(model.draft()->fromGallery);
    // Until the facts arrive, the draft is named after the address's host, here the loopback
    // address.
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("127.0.0.1")) << "named from the host until the facts come";

    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Alpha Site"));
    EXPECT_EQ(model.draft()->spec.address, server.url(QStringLiteral("/alpha")).toString());
    EXPECT_EQ(model.draft()->problem, std::nullopt);
    ASSERT_NE(model.draft()->icon.letter(), nullptr);
    // The site's title gives both the name and the letter of the letter icon: "Alpha Site" yields
    // "A".
    EXPECT_EQ(model.draft()->icon.letter()->letter, QStringLiteral("A"));
}

TEST_F(DraftsTest, ReturnDuringThePauseTakesTheLookAheadOver)
{
    model.writeField(server.url(QStringLiteral("/alpha")).toString());
    // 100 ms falls inside the look-ahead's pause, so Return comes before the look-ahead has asked
    // the server.
    QTest::qWait(100);
    model.submitField();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    // The extra 600 ms would let a second, delayed request show up in the count before the check.
    QTest::qWait(600);
    EXPECT_EQ(pageRequests("/alpha"), 1) << "one look-up, not two";
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Alpha Site"));
}

// A person types, pauses, then presses Return: the look-ahead has finished
// by then, and its facts still reach the draft.
TEST_F(DraftsTest, ReturnAfterTheLookAheadFinishedTakesItsFacts)
{
    model.writeField(server.url(QStringLiteral("/alpha")).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageRequests("/alpha") == 1; }, 10000));
    // The look-ahead was asked and has 1.5 s to finish before Return is pressed.
    QTest::qWait(1500);
    model.submitField();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000)) << "still looking";
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Alpha Site"));
    // A count of 1 shows that the finished look-ahead's facts were taken instead of a new request.
    EXPECT_EQ(pageRequests("/alpha"), 1) << "the finished look-ahead's facts, not a second look-up";
}

TEST(DraftLookup, FactsThatAreThereAlreadyReachWhoConnectsAfterMakingIt)
{
    const QUrl address(QStringLiteral("https://alpha.example/"));
    const SiteAppCore::SiteFacts facts{address, QStringLiteral("Alpha Site"),
                                       SiteAppCore::IconChoice::letterIcon(address, QStringLiteral("Alpha Site")),
                                       std::nullopt};
    // A future that is already finished stands for a look-ahead that has its facts.
    const std::optional<QFuture<std::optional<SiteAppCore::SiteFacts>>> ahead =
        QtFuture::makeReadyFuture(std::optional<SiteAppCore::SiteFacts>(facts));
    DraftLookup lookup(address, QStringLiteral("alpha-1"), loopbackLookup(), ahead);
    std::optional<std::pair<SiteAppCore::SiteFacts, QString>> found;
    // The slot is connected only after the constructor returns, so receiving found() shows the
    // ready facts are sent later, not inside the constructor.
    QObject::connect(&lookup, &DraftLookup::found, [&found](const SiteAppCore::SiteFacts &facts, const QString &specId) {
        found.emplace(facts, specId);
    });
    ASSERT_TRUE(QTest::qWaitFor([&found] { return found.has_value(); }, 5000));
    EXPECT_EQ(found->first, facts);
    // found() passes the spec id it was given, so the receiver can tell which draft the facts
    // belong to.
    EXPECT_EQ(found->second, QStringLiteral("alpha-1"));
}

TEST_F(DraftsTest, ALookAheadWaitsForThePauseAndAnotherAddressCancelsIt)
{
    model.writeField(server.url(QStringLiteral("/alpha")).toString());
    // 150 ms is still inside the pause, so /alpha is cancelled before it asks.
    QTest::qWait(150);
    model.writeField(server.url(QStringLiteral("/beta")).toString());
    // Text that is no address does not cancel the /beta look-ahead, which goes on and asks once.
    model.writeField(QStringLiteral("not an address"));
    QTest::qWait(900);
    EXPECT_EQ(pageRequests("/alpha"), 0) << "cancelled during its pause";
    EXPECT_EQ(pageRequests("/beta"), 1) << "a text that is no address leaves the look-ahead running";
    EXPECT_FALSE(model.draft().has_value()) << "a look-ahead never touches the draft";
}

TEST_F(DraftsTest, ALateAnswerNeverOverwritesANewerLookUp)
{
    LoopbackServer::Reply slow;
    slow.body = titled("Slow Site");
    slow.headers = {{"Content-Type", "text/html"}};
    // 1200 ms keeps the slow look-up under way while /beta is typed, looked up and settles.
    slow.delay = 1200ms;
    server.serve("/slow", slow);

    model.writeField(server.url(QStringLiteral("/slow")).toString());
    model.submitField();
    model.addressTyped(server.url(QStringLiteral("/beta")).toString());
    model.lookUpTypedAddress();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    EXPECT_EQ(model.draft()->spec.address, server.url(QStringLiteral("/beta")).toString());

    // The slow site answers now; its facts belong to a superseded look-up.
    QTest::qWait(1500);
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Beta Site"));
    EXPECT_EQ(model.draft()->spec.address, server.url(QStringLiteral("/beta")).toString());
    // retyped marks a draft whose address was typed again on the form.
    EXPECT_TRUE(model.draft()->retyped);
}

TEST_F(DraftsTest, FactsForALeftDraftAreDropped)
{
    LoopbackServer::Reply slow;
    slow.body = titled("Slow Site");
    slow.headers = {{"Content-Type", "text/html"}};
    // 600 ms: the slow reply comes only after the draft was left and the gallery draft had
    // started.
    slow.delay = 600ms;
    server.serve("/slow", slow);

    model.writeField(server.url(QStringLiteral("/slow")).toString());
    model.submitField();
    const QString firstId = model.draft()->spec.id;
    model.leaveDraft();
    const auto gallery = entry(QStringLiteral("beta"), QStringLiteral("Beta Notes"), server.url(QStringLiteral("/beta")).toString());
    model.startFromGalleryEntry(gallery);
    // A new spec id lets the model tell the slow look-up's facts, which carry the old id, from
    // those of the new draft.
    ASSERT_NE(model.draft()->spec.id, firstId);
    // 1200 ms outlasts the slow reply's 600 ms delay, so it has arrived and been dropped by the
    // checks below.
    QTest::qWait(1200);
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Beta Notes")) << "a gallery draft keeps its entry's name";
    EXPECT_EQ(model.draft()->spec.width, 900);
    EXPECT_EQ(model.draft()->spec.starter, QStringLiteral("beta"));
}

TEST_F(DraftsTest, AGalleryDraftKeepsNotFoundAndNamesAreSettled)
{
    // /gone is not served, so its look-up ends in notFound.
    const auto missing = entry(QStringLiteral("gone"), QStringLiteral("Gone"), server.url(QStringLiteral("/gone")).toString());
    model.startFromGalleryEntry(missing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    EXPECT_EQ(model.draft()->problem, LookupProblem::notFound);
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Gone"));
    // The gallery entry's name stays even though the look-up failed, and counts as named.
    EXPECT_TRUE(model.draft()->named);
}

TEST_F(DraftsTest, SubmittingText)
{
    model.setGallery(TarvockModel::Gallery{
        GalleryPack{1, 4, QStringLiteral("2026-01-01"),
                    {entry(QStringLiteral("post"), QStringLiteral("Postbox"), QStringLiteral("https://post.invalid")),
                     entry(QStringLiteral("pad"), QStringLiteral("Postpad"), QStringLiteral("https://pad.invalid"))}},
        QStringLiteral("/nowhere")});
    place.addApp(place.path(QStringLiteral("Apps")), QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
    model.reload();

    model.writeField(QStringLiteral(" \t "));
    model.submitField();
    // Text of only spaces and tabs is ignored and reports no problem.
    EXPECT_EQ(model.fieldProblem(), std::nullopt) << "spaces only";

    model.writeField(QStringLiteral("zzz"));
    model.submitField();
    // Text that is no address and matches no gallery entry is reported as not an address.
    EXPECT_EQ(model.fieldProblem(), SiteAppCore::TarvockWords::notAnAddress());

    model.writeField(QStringLiteral("post"));
    model.submitField();
    // "post" matches both Postbox and Postpad, so the gallery is shown and no draft is made.
    EXPECT_EQ(model.screen(), TarvockModel::Screen::gallery) << "two matches show the gallery";
    EXPECT_FALSE(model.draft().has_value());

    model.writeField(QStringLiteral("postpad"));
    // "postpad" matches only Postpad, so its draft starts at once and is marked as from the
    // gallery.
    model.submitField();
    ASSERT_TRUE(model.draft().has_value()) << "one match starts its draft";
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Postpad"));
    EXPECT_TRUE(model.draft()->fromGallery);
}

TEST_F(DraftsTest, AnAddressWithAGalleryEntryTakesItsFixButNotItsName)
{
    const QString address = server.url(QStringLiteral("/alpha")).toString();
    model.setGallery(TarvockModel::Gallery{
        GalleryPack{1, 4, QStringLiteral("2026-01-01"), {entry(QStringLiteral("alpha"), QStringLiteral("Alpha Notes"), address)}},
        QStringLiteral("/nowhere")});
    model.writeField(address);
    model.submitField();
    ASSERT_TRUE(model.draft().has_value());
    // A typed address that matches an entry takes the entry's id as starter and its fix, here
    // height 640, but the draft is not a gallery draft.
    EXPECT_FALSE(model.draft()->fromGallery);
    EXPECT_EQ(model.draft()->spec.starter, QStringLiteral("alpha"));
    EXPECT_EQ(model.draft()->spec.height, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    // The name comes from the site's title, not from the entry's "Alpha Notes".
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Alpha Site"));
}

TEST_F(DraftsTest, IconAndNameEdits)
{
    const QString apps = place.path(QStringLiteral("Apps"));
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"), shippedShell(),
                 server.url(QStringLiteral("/alpha")).toString());
    model.reload();
    SiteAppCore::MadeApp letterApp = model.apps().first();
    // A copy of the made app, marked as having a letter icon; the library keeps its own record
    // unchanged.
    letterApp.spec.letterIcon = true;

    // A kept letter icon belongs to the old name.
    model.beginEditing(letterApp);
    // Renaming drops the kept letter icon, because it showed the old name's letter, and makes a
    // new one for "Post".
    model.nameEdited(QStringLiteral("Post"));
    EXPECT_EQ(model.draft()->keepsIconOf, std::nullopt);
    EXPECT_TRUE(model.draft()->newIcon);
    EXPECT_EQ(model.draft()->icon.letter()->letter, QStringLiteral("P"));

    // A kept picture icon stays.
    model.beginEditing(model.apps().first());
    model.nameEdited(QStringLiteral("Post"));
    EXPECT_EQ(model.draft()->keepsIconOf, apps + QStringLiteral("/Mail.app"));
    EXPECT_FALSE(model.draft()->newIcon);
    EXPECT_TRUE(model.canUseSiteIcon());

    // A duplicate of a letter app drops the kept icon but makes no new one.
    model.duplicate(letterApp);
    model.nameEdited(QStringLiteral("Other"));
    EXPECT_EQ(model.draft()->keepsIconOf, std::nullopt);
    EXPECT_FALSE(model.draft()->newIcon);
    EXPECT_FALSE(model.canUseSiteIcon());

    // Setting an own icon marks the icon as new and makes the site icon available to go back to.
    model.setOwnIcon("picture");
    EXPECT_TRUE(model.draft()->newIcon);
    EXPECT_TRUE(model.canUseSiteIcon());
    model.useSiteIcon();
    EXPECT_NE(model.draft()->icon.letter(), nullptr);
    // The duplicate is a new app, so taking the site's icon does not mark the icon as new.
    EXPECT_FALSE(model.draft()->newIcon) << "a new app";
    EXPECT_TRUE(model.draft()->looking);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 10000));
    // The look-up started by useSiteIcon does not rename a draft whose name is settled.
    EXPECT_EQ(model.draft()->spec.name, QStringLiteral("Other")) << "a settled name stays";

    model.addressTyped(QStringLiteral("not an address"));
    model.lookUpTypedAddress();
    EXPECT_EQ(model.makeProblem(), SiteAppCore::TarvockWords::notAnAddress());
    // A bad address reports a problem and leaves the draft's address at /alpha.
    EXPECT_EQ(model.draft()->spec.address, server.url(QStringLiteral("/alpha")).toString());
}
