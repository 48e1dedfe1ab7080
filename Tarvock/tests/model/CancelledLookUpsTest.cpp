// Every way a look-up of the model is cancelled or dropped, each while the
// look-up is under way and after it finished, in a copy of the program that
// crashes on any write to freed memory.
#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/making/Codesign.h"

#include "HarbrixKit/tests/FreedMemory.h"
#include "LoopbackServer.h"
#include "MadeAppsFolder.h"
#include "Settled.h"
#include "TestImages.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;
using namespace std::chrono_literals;
using SiteAppCore::GalleryPack;
using SiteAppCore::LoopbackServer;

namespace {

// Wraps a title in a minimal HTML page, so a finished look-up can take the site's name from its
// title element.
QByteArray titled(const QByteArray &title)
{
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>Hi</body></html>";
}

// A model that looks sites up on a server of this machine, with one made app.
struct Scene
{
    // Each Scene gets its own server and folder, so no case sees another case's requests or apps.
    Scene()
    {
        server.page("/alpha", titled("Alpha Site"));
        server.page("/beta", titled("Beta Site"));
        LoopbackServer::Reply slow;
        slow.body = titled("Slow Site");
        slow.headers = {{"Content-Type", "text/html"}};
        // The slow route answers 700 ms after it is asked, which gives a case time to cancel while
        // its look-up is under way; letAnswer's 1200 ms wait outlasts this delay.
        slow.delay = 700ms;
        server.serve("/slow", slow);

        SiteAppCore::AppBuilder builder = place.builder();
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        model = std::make_unique<TarvockModel>(builder, place.path(QStringLiteral("Apps")), loopbackLookup(),
                                               HarbrixUI::MacCalls{}, std::nullopt, place.defaults);
        // Mail is added after the model is built, so only the reload() below puts it into apps();
        // the editing case takes apps().first() and expects the name Mail.
        place.addApp(place.path(QStringLiteral("Apps")), QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
        model->reload();
    }

    [[nodiscard]] QString address(const char *path) const { return server.url(QString::fromLatin1(path)).toString(); }

    [[nodiscard]] GalleryPack::Entry starter(const char *path) const
    {
        GalleryPack::Entry entry;
        entry.id = QStringLiteral("starter");
        entry.v = 1;
        entry.name = QStringLiteral("Starter");
        entry.group = QStringLiteral("work");
        entry.address = address(path);
        return entry;
    }

    // Settled means a draft exists and its looking flag is off; with no draft at all this stays
    // false, so waitUntilSettled fails its 10 s wait if the draft is gone.
    [[nodiscard]] bool settled() const { return model->draft() && !model->draft()->looking; }

    // A failing ASSERT in a helper returns only from the helper, not from the case's steps; this
    // is why the loop below checks HasFailure before it runs a check.
    void waitUntilSettled() const { ASSERT_TRUE(QTest::qWaitFor([this] { return settled(); }, 10000)); }

    // Waits until the server was asked for `path`: a look-up of it is under
    // way. On a busy machine a look-up cancelled sooner never asks.
    void waitUntilAsked(const char *path) const
    {
        // targets() lists the paths the server was asked for, so finding `path` there shows that
        // the look-up has reached the server.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains(path); }, 10000));
    }

    // Lets a look-up asked of `path` answer and whatever follows it run.
    void letAnswer(const char *path) const
    {
        waitUntilAsked(path);
        // After the ask, 1200 ms outlasts the slow route's 700 ms delay, so the reply has arrived
        // and the model's reaction to it has run before the next step.
        QTest::qWait(1200);
    }

    MadeAppsFolder place;
    LoopbackServer server;
    std::unique_ptr<TarvockModel> model;
};

} // namespace

// Each case runs inside expectNoUseOfFreedMemory with a fresh Scene that is also destroyed inside
// it, so the model's teardown after each way of cancelling is covered as well.
TEST(CancelledLookUps, NoneTouchesFreedMemory)
{
    // Each row has a name for the trace, steps that drive the model and a check that runs only if
    // the steps raised no failure.
    const struct
    {
        const char *name;
        std::function<void(Scene &)> steps;
        std::function<void(Scene &)> check;
    } cases[] = {
        {"Cancel on a starter's form, its look-up finished",
         [](Scene &t) {
             // A gallery entry creates a draft at once and starts its look-up; the draft is left
             // only after that look-up has settled.
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             t.model->leaveDraft();
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"Cancel on a starter's form, its look-up under way",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/slow"));
             t.waitUntilAsked("/slow");
             // The draft is left while the slow page is still on its way; letAnswer then lets the
             // reply arrive for a look-up whose draft is gone.
             t.model->leaveDraft();
             t.letAnswer("/slow");
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"Cancel on a typed address's form, its look-up finished",
         [](Scene &t) {
             t.model->writeField(t.address("/alpha"));
             // writeField followed by submitField is the typed-address path: Return turns the
             // field's text into a draft.
             t.model->submitField();
             t.waitUntilSettled();
             t.model->leaveDraft();
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"Cancel on a typed address's form, its look-up under way",
         [](Scene &t) {
             t.model->writeField(t.address("/slow"));
             t.model->submitField();
             t.waitUntilAsked("/slow");
             t.model->leaveDraft();
             t.letAnswer("/slow");
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"a retyped address replaces a finished look-up",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             t.model->addressTyped(t.address("/beta"));
             // addressTyped and lookUpTypedAddress start a second look-up on the same draft, which
             // replaces the first one.
             t.model->lookUpTypedAddress();
             t.waitUntilSettled();
             t.model->leaveDraft();
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"a retyped address replaces a look-up under way",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/slow"));
             t.waitUntilAsked("/slow");
             t.model->addressTyped(t.address("/beta"));
             t.model->lookUpTypedAddress();
             // The slow reply arrives only after the /beta look-up has started, so it has to be
             // dropped instead of overwriting /beta.
             t.letAnswer("/slow");
         },
         [](Scene &t) {
             ASSERT_TRUE(t.settled());
             // The draft still holding /beta shows that the slow /slow reply, arriving last, was
             // dropped.
             EXPECT_EQ(t.model->draft()->spec.address, t.address("/beta")) << "the late answer is dropped";
         }},
        {"the site's icon replaces a finished look-up",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             // An own icon is set first, so that useSiteIcon has something to replace and starts a
             // new look-up; the check expects the own icon to be gone.
             t.model->setOwnIcon(SiteAppCore::TestImages::png(64));
             t.model->useSiteIcon();
             t.waitUntilSettled();
         },
         [](Scene &t) { EXPECT_EQ(t.model->draft()->icon.own(), nullptr); }},
        {"editing an app replaces a finished look-up",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             // Editing the made Mail app replaces the gallery draft; the check expects Mail's name
             // and the edit screen.
             t.model->beginEditing(t.model->apps().first());
         },
         [](Scene &t) {
             EXPECT_EQ(t.model->draft()->spec.name, QStringLiteral("Mail"));
             EXPECT_EQ(t.model->screen(), TarvockModel::Screen::edit);
         }},
        {"a made app ends its finished look-up",
         [](Scene &t) {
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             // The free settled helper waits on what make() returns; Scene::settled is not meant
             // here. The check expects no make problem and no draft left.
             ASSERT_TRUE(::settled(t.model->make()));
         },
         [](Scene &t) {
             EXPECT_EQ(t.model->makeProblem(), std::nullopt);
             EXPECT_FALSE(t.model->draft().has_value());
         }},
        {"another address replaces a finished look-ahead",
         [](Scene &t) {
             // writeField alone starts only a look-ahead; in both look-ahead cases the check
             // expects no draft, because a look-ahead never creates one.
             t.model->writeField(t.address("/alpha"));
             t.letAnswer("/alpha");
             t.model->writeField(t.address("/beta"));
             t.letAnswer("/beta");
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"another address replaces a look-ahead under way",
         [](Scene &t) {
             t.model->writeField(t.address("/slow"));
             t.waitUntilAsked("/slow");
             // The /beta address arrives while the slow look-ahead is still waiting on the server,
             // so it replaces a look-ahead that is under way.
             t.model->writeField(t.address("/beta"));
             t.letAnswer("/beta");
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"Return takes over a finished look-ahead that another address then replaces",
         [](Scene &t) {
             t.model->writeField(t.address("/alpha"));
             t.letAnswer("/alpha");
             // Return after the look-ahead finished turns it into a draft; the /beta typed next
             // starts a look-ahead while that draft still stands.
             t.model->submitField();
             t.waitUntilSettled();
             t.model->writeField(t.address("/beta"));
             t.letAnswer("/beta");
             t.model->leaveDraft();
         },
         [](Scene &t) { EXPECT_FALSE(t.model->draft().has_value()); }},
        {"the model goes with its look-ups finished",
         [](Scene &t) {
             t.model->writeField(t.address("/beta"));
             t.letAnswer("/beta");
             t.model->startFromGalleryEntry(t.starter("/alpha"));
             t.waitUntilSettled();
             // The model is destroyed while the Scene's server and folder live on; the 100 ms wait
             // lets any event already queued for it run inside the freed-memory check.
             t.model.reset();
             QTest::qWait(100);
         },
         [](Scene &t) { EXPECT_EQ(t.model, nullptr); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectNoUseOfFreedMemory([&c] {
            Scene scene;
            c.steps(scene);
            // HasFailure counts every failure of the test so far, so once a case fails, the checks
            // of all later cases are skipped as well.
            if (!::testing::Test::HasFailure())
                c.check(scene);
        });
    }
}
