/*
 * Tests an Updater that builds an update framework's controller through a factory passed to its
 * constructor, and does so only when the owner config holds both a feed URL and a key that is
 * neither empty nor the placeholder case. A test controller lets the tests emit the framework's
 * signals and count check requests. The tests expect the Updater's canCheck and newerVersion to
 * follow those signals only after the event loop turns, not during the emit.
 */
#include "Tarvock/model/Updater.h"

#include "HarbrixKit/config/OwnerConfig.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;

namespace {

// A framework's updater as tests drive it.
class FakeController : public UpdateController
{
public:
    bool canCheck() const override { return ready; }
    void checkForUpdates() override { ++checks; }

    bool ready = true;
    int checks = 0;
};

// A null pointer leaves the entry out of the map, while an empty string inserts it empty; the
// cases below rely on this to tell a missing key from an empty one.
HarbrixKit::OwnerConfig configWith(const char *feed, const char *key)
{
    QVariantMap info;
    if (feed)
        info.insert(QStringLiteral("SUFeedURL"), QString::fromLatin1(feed));
    if (key)
        info.insert(QStringLiteral("SUPublicEDKey"), QString::fromLatin1(key));
    return HarbrixKit::OwnerConfig(info);
}

} // namespace

TEST(Updater, StartsOnlyWhenBothEntriesAreSet)
{
    const struct
    {
        const char *what;
        const char *feed;
        const char *key;
        bool starts;
    } cases[] = {
        {"both", "https://updates.example/feed.xml", "a2V5", true},
        {"feed only", "https://updates.example/feed.xml", nullptr, false},
        {"key only", nullptr, "a2V5", false},
        {"a placeholder", "https://updates.example/feed.xml", "PLACEHOLDER", false},
        {"an empty key", "https://updates.example/feed.xml", "", false},
    };
    for (const auto &c : cases) {
        // Counts factory calls, so a config that must not start is also shown never to build a
        // controller.
        int made = 0;
        Updater updater(configWith(c.feed, c.key), [&made] {
            ++made;
            return std::make_unique<FakeController>();
        });
        EXPECT_EQ(updater.controller() != nullptr, c.starts) << c.what;
        EXPECT_EQ(made, c.starts ? 1 : 0) << c.what;
        // Gives the controller's initial canCheck time to reach the Updater; the test controller
        // reports ready as true by default.
        QTest::qWait(10);
        EXPECT_EQ(updater.canCheck(), c.starts) << c.what;
    }
}

TEST(Updater, FollowsTheFrameworkAndWhatItFound)
{
    FakeController *controller = nullptr;
    Updater updater(configWith("https://updates.example/feed.xml", "a2V5"), [&controller] {
        auto made = std::make_unique<FakeController>();
        controller = made.get();
        return made;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.canCheck(); }, 1000)) << "the current value at once";
    emit controller->canCheckChanged(false);
    EXPECT_TRUE(updater.canCheck()) << "delivered on the driver's thread, after the callback";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updater.canCheck(); }, 1000));

    emit controller->foundUpdate(QStringLiteral("2.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.newerVersion().has_value(); }, 1000));
    EXPECT_EQ(updater.newerVersion(), QStringLiteral("2.1"));
    emit controller->foundNoUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updater.newerVersion().has_value(); }, 1000));

    // checkAction returns a callable that reaches the controller's checkForUpdates, counted once
    // here.
    updater.checkAction()();
    EXPECT_EQ(controller->checks, 1);
}

TEST(Updater, WithoutAFrameworkNothingStartsAndTheCheckDoesNothing)
{
    std::function<void()> check;
    {
        Updater updater(configWith("https://updates.example/feed.xml", "a2V5"), [] { return nullptr; });
        EXPECT_EQ(updater.controller(), nullptr);
        check = updater.checkAction();
        check();
        QTest::qWait(10);
        EXPECT_FALSE(updater.canCheck());
    }
    // The action outlives the Updater it came from, and calling it now is expected to do nothing.
    check(); // the driver is gone
    EXPECT_FALSE(Updater::shared().canCheck());
    EXPECT_EQ(Updater::shared().controller(), nullptr) << "no framework ships here";
}
