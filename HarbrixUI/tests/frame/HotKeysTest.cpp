/*
 * Tests GlobalHotKeys, which maps named shortcuts to numeric ids and asks a KeyGrabber to grab or
 * release them. RecordingGrabber implements KeyGrabber in memory: it writes grabs to a hash,
 * refuses the shortcuts on its taken list, and lets a test press an id. The later tests use
 * KeyGrabber::live against an XServer. They press keys with xdotool and probe grabs from a second
 * xcb connection. Together they cover refused bindings, holds that keep keys released until the
 * last one lifts, release on rebinding and destruction, lock-key variants, and presses that arrive
 * while keys are grabbed again.
 */
#include "HarbrixUI/controls/X11Keys.h"
#include "HarbrixUI/frame/GlobalHotKeys.h"
#include "HarbrixUI/frame/KeyGrabber.h"

#include "XServer.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>

using namespace HarbrixUI;
using HarbrixKit::Shortcut;

namespace {

// K and J share their modifiers, so the tests tell them apart by key alone.
const Shortcut controlOptionK{0x28, {Shortcut::Modifiers::control, Shortcut::Modifiers::option}};
const Shortcut controlOptionJ{0x26, {Shortcut::Modifiers::control, Shortcut::Modifiers::option}};
const Shortcut commandSpace{0x31, {Shortcut::Modifiers::command}};

// Grabs that live in a list; keys in `taken` are refused.
class RecordingGrabber final : public KeyGrabber
{
public:
    // grabs may point at a hash the test owns, so it can still be read after GlobalHotKeys takes
    // and destroys the grabber; otherwise m_own is used.
    explicit RecordingGrabber(QList<Shortcut> taken = {}, QHash<quint32, Shortcut> *grabs = nullptr)
        : m_taken(std::move(taken))
        , m_grabs(grabs ? grabs : &m_own)
    {
    }

    // A shortcut on the taken list is refused without being recorded. Any other is stored under
    // id, replacing an earlier entry for that id.
    bool grab(quint32 id, const Shortcut &shortcut) override
    {
        if (m_taken.contains(shortcut))
            return false;
        m_grabs->insert(id, shortcut);
        return true;
    }
    void release(quint32 id) override { m_grabs->remove(id); }
    // Calls onPressed as a system key press would, so tests can fire ids directly.
    void press(quint32 id) { onPressed(id); }

private:
    QList<Shortcut> m_taken;
    QHash<quint32, Shortcut> m_own;
    QHash<quint32, Shortcut> *m_grabs;
};

} // namespace

TEST(GlobalHotKeys, RegistersByNameAndARefusedBindingKeepsItsId)
{
    QHash<quint32, Shortcut> grabs;
    auto grabber = std::make_unique<RecordingGrabber>(QList<Shortcut>{controlOptionJ}, &grabs);
    RecordingGrabber *keys = grabber.get();
    GlobalHotKeys hotKeys(std::move(grabber));
    QList<QStringList> told;
    hotKeys.onRefused = [&](const QStringList &refused) { told.append(refused); };
    QStringList fired;

    // Ids follow the names' order a, b, c, not the order given: c, given first, is grabbed as 3. b
    // is refused but keeps id 2, so pressing 2 fires nothing, nor does the unknown id 9. onRefused
    // is told once.
    const QStringList refused = hotKeys.setBindings({{QStringLiteral("c"), commandSpace},
                                                     {QStringLiteral("a"), controlOptionK},
                                                     {QStringLiteral("b"), controlOptionJ}},
                                                    [&](const QString &name) { fired.append(name); });
    EXPECT_EQ(refused, QStringList{QStringLiteral("b")});
    EXPECT_EQ(told, QList<QStringList>{refused});
    EXPECT_EQ(grabs, (QHash<quint32, Shortcut>{{1, controlOptionK}, {3, commandSpace}}));
    EXPECT_EQ(hotKeys.registeredCount(), 2);

    keys->press(3);
    keys->press(1);
    keys->press(2);
    hotKeys.fire(9);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));
}

TEST(GlobalHotKeys, HoldsKeepEveryKeyOffUntilTheLastIsReleased)
{
    QHash<quint32, Shortcut> grabs;
    GlobalHotKeys hotKeys(std::make_unique<RecordingGrabber>(QList<Shortcut>{controlOptionJ}, &grabs));
    int toldRefused = 0;
    hotKeys.onRefused = [&](const QStringList &) { ++toldRefused; };
    hotKeys.setBindings({{QStringLiteral("a"), controlOptionK}, {QStringLiteral("b"), controlOptionJ}}, {});
    ASSERT_EQ(grabs.size(), 1);

    // The first hold releases every grab. apply() while held returns no refusals and does not call
    // onRefused.
    hotKeys.hold(QStringLiteral("recording"), true);
    EXPECT_TRUE(grabs.isEmpty());
    EXPECT_TRUE(hotKeys.apply().isEmpty());
    EXPECT_EQ(toldRefused, 1);
    hotKeys.hold(QStringLiteral("menu"), true);
    // Releasing recording twice while menu still holds keeps everything released.
    hotKeys.hold(QStringLiteral("recording"), false);
    hotKeys.hold(QStringLiteral("recording"), false);
    EXPECT_TRUE(grabs.isEmpty());
    EXPECT_EQ(hotKeys.registeredCount(), 0);

    // When the last hold lifts, keys are grabbed again, and the still-refused b is reported a
    // second time.
    hotKeys.hold(QStringLiteral("menu"), false);
    EXPECT_EQ(grabs, (QHash<quint32, Shortcut>{{1, controlOptionK}}));
    EXPECT_EQ(toldRefused, 2);
}

TEST(GlobalHotKeys, NothingStaysGrabbedOnceTheBindingsOrTheObjectAreGone)
{
    QHash<quint32, Shortcut> grabs;
    {
        GlobalHotKeys hotKeys(std::make_unique<RecordingGrabber>(QList<Shortcut>{}, &grabs));
        hotKeys.setBindings({{QStringLiteral("a"), controlOptionK}, {QStringLiteral("b"), controlOptionJ}}, {});
        // Rebinding releases the dropped name and renumbers: b now has id 1. Leaving the scope
        // destroys the object and releases what is left.
        hotKeys.setBindings({{QStringLiteral("b"), controlOptionJ}}, {});
        EXPECT_EQ(grabs, (QHash<quint32, Shortcut>{{1, controlOptionJ}}));
    }
    EXPECT_TRUE(grabs.isEmpty());
}

TEST(GlobalHotKeys, TheGateReadsItsFlagsAndArguments)
{
    const QStringList off{QStringLiteral("--no-hotkeys")};
    // When the second flag is false, hot keys are allowed even with both blockers present. When it
    // is true, either the --no-hotkeys argument or the third flag turns them off.
    EXPECT_TRUE(GlobalHotKeys::allowed(off, false, true));
    EXPECT_TRUE(GlobalHotKeys::allowed({}, true, false));
    EXPECT_FALSE(GlobalHotKeys::allowed(off, true, false));
    EXPECT_FALSE(GlobalHotKeys::allowed({}, true, true));
}

TEST(GlobalHotKeys, WithoutADisplayEveryKeyIsRefused)
{
    // With DISPLAY unset, the live grabber reaches no display, so setBindings reports every name
    // refused.
    qunsetenv("DISPLAY");
    GlobalHotKeys hotKeys(KeyGrabber::live());
    EXPECT_EQ(hotKeys.setBindings({{QStringLiteral("a"), controlOptionK}}, {}), QStringList{QStringLiteral("a")});
}

TEST(GlobalHotKeys, AKeyPressedOnARealDisplayReachesTheHandler)
{
    // The same shortcut is pressed three times through xdotool. The held press is not delivered
    // even after the loop runs for 300 ms, and delivery resumes once the hold lifts.
    XServer server;
    SKIP_WHEN_MISSING(server.missing({QStringLiteral("xdotool")}));

    GlobalHotKeys hotKeys(KeyGrabber::live(server.display()));
    QStringList fired;
    ASSERT_TRUE(hotKeys.setBindings({{QStringLiteral("open"), controlOptionK}},
                                    [&](const QString &name) { fired.append(name); })
                    .isEmpty());
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fired.isEmpty(); }, 5000));
    EXPECT_EQ(fired, QStringList{QStringLiteral("open")});

    // Held while recording: the same press reaches nothing.
    hotKeys.hold(QStringLiteral("recording"), true);
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    QTest::qWait(300);
    EXPECT_EQ(fired.size(), 1);
    hotKeys.hold(QStringLiteral("recording"), false);
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() == 2; }, 5000));
}

TEST(GlobalHotKeys, AKeyAnotherProgramHoldsIsRefused)
{
    XServer server;
    SKIP_WHEN_MISSING(server.missing());
    // Another client takes Control-Option-J first.
    xcb_connection_t *other = xcb_connect(server.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 36 + 8, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    // A round trip, so the grab is in place before ours.
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    GlobalHotKeys hotKeys(KeyGrabber::live(server.display()));
    QList<QStringList> told;
    hotKeys.onRefused = [&](const QStringList &refused) { told.append(refused); };
    const QStringList refused = hotKeys.setBindings(
        {{QStringLiteral("a"), controlOptionJ}, {QStringLiteral("b"), controlOptionK}}, {});
    // a's grab fails because the other client holds it; b is still grabbed, and onRefused is
    // called once.
    EXPECT_EQ(refused, QStringList{QStringLiteral("a")});
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(hotKeys.registeredCount(), 1);
    xcb_disconnect(other);
}

namespace {

// Plain, Lock, Mod2, and both; freeForOthers returns its four results in this order.
constexpr quint16 lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Which of the four Caps Lock and Num Lock variants of a Control-Option
// shortcut a second client of the display may grab now; its grabs end with
// its connection.
QList<bool> freeForOthers(const QByteArray &display, const Shortcut &shortcut)
{
    xcb_connection_t *other = xcb_connect(display.constData(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const quint8 keyCode = *X11Keys::x11KeyCode(shortcut.keyCode);
    QList<bool> free;
    const quint16 controlOption = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    for (const quint16 variant : lockVariants) {
        // The checked request and xcb_request_check wait for the server's answer, so a grab
        // someone else holds shows up as an error here. A grab that succeeds stays with this
        // connection until the disconnect below.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(other, 1, root, controlOption | variant, keyCode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(other, cookie);
        free.append(!error);
        // The error is null on success, and std::free accepts null; an xcb error reply must be
        // freed by the caller.
        std::free(error);
    }
    xcb_disconnect(other);
    return free;
}

const QList<bool> allFree{true, true, true, true};
const QList<bool> noneFree{false, false, false, false};

} // namespace

TEST(GlobalHotKeys, ALockedKeyboardStillReachesTheHandler)
{
    XServer server;
    SKIP_WHEN_MISSING(server.missing({QStringLiteral("xdotool")}));
    GlobalHotKeys hotKeys(KeyGrabber::live(server.display()));
    QStringList fired;
    ASSERT_TRUE(hotKeys.setBindings({{QStringLiteral("open"), controlOptionK}},
                                    [&](const QString &name) { fired.append(name); })
                    .isEmpty());
    const QList<QStringList> locks{{}, {QStringLiteral("Caps_Lock")}, {QStringLiteral("Num_Lock")},
                                   {QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")}};
    // Each lock state is turned on, then the shortcut must fire once more. So the live grabber has
    // to catch every lock variant, not only the plain one.
    for (const QStringList &lock : locks) {
        const qsizetype before = fired.size();
        for (const QString &key : lock)
            ASSERT_TRUE(server.xdotool({QStringLiteral("key"), key}));
        ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() == before + 1; }, 5000)) << lock.join(u'+').toStdString();
        // Pressed again, each lock is off for the next case.
        for (const QString &key : lock)
            ASSERT_TRUE(server.xdotool({QStringLiteral("key"), key}));
    }
}

TEST(GlobalHotKeys, AReleasedKeyIsFreeForOtherProgramsAgain)
{
    XServer server;
    SKIP_WHEN_MISSING(server.missing());
    {
        GlobalHotKeys hotKeys(KeyGrabber::live(server.display()));
        ASSERT_TRUE(hotKeys.setBindings({{QStringLiteral("open"), controlOptionK}}, {}).isEmpty());
        // While K is bound, all four variants are taken. A hold frees them, and lifting the hold
        // takes them back.
        EXPECT_EQ(freeForOthers(server.display(), controlOptionK), noneFree);

        hotKeys.hold(QStringLiteral("recording"), true);
        EXPECT_EQ(freeForOthers(server.display(), controlOptionK), allFree);
        hotKeys.hold(QStringLiteral("recording"), false);
        EXPECT_EQ(freeForOthers(server.display(), controlOptionK), noneFree);

        // Rebinding to J frees every K variant and takes J. Destroying the object then frees J.
        hotKeys.setBindings({{QStringLiteral("open"), controlOptionJ}}, {});
        EXPECT_EQ(freeForOthers(server.display(), controlOptionK), allFree);
        EXPECT_EQ(freeForOthers(server.display(), controlOptionJ), noneFree);
    }
    EXPECT_EQ(freeForOthers(server.display(), controlOptionJ), allFree);
}

TEST(GlobalHotKeys, APressJustBeforeARegrabIsDeliveredAtOnce)
{
    XServer server;
    SKIP_WHEN_MISSING(server.missing({QStringLiteral("xdotool")}));
    using Handler = GlobalHotKeys::Handler;
    struct Case { const char *name; std::function<void(GlobalHotKeys &, const Handler &)> regrab; };
    const Case cases[] = {
        {"a recording's hold",
         [](GlobalHotKeys &hotKeys, const Handler &) {
             hotKeys.hold(QStringLiteral("recording"), true);
             hotKeys.hold(QStringLiteral("recording"), false);
         }},
        {"new bindings",
         [](GlobalHotKeys &hotKeys, const Handler &handler) {
             hotKeys.setBindings({{QStringLiteral("open"), controlOptionK}, {QStringLiteral("other"), controlOptionJ}},
                                 handler);
         }},
    };
    // Both cases grab the same K shortcut again after the press is queued. Each expects exactly
    // one open, so the pending press is neither lost nor delivered twice.
    for (const Case &c : cases) {
        GlobalHotKeys hotKeys(KeyGrabber::live(server.display()));
        QStringList fired;
        const Handler handler = [&fired](const QString &name) { fired.append(name); };
        ASSERT_TRUE(hotKeys.setBindings({{QStringLiteral("open"), controlOptionK}}, handler).isEmpty());
        // The press waits on the connection while the keys are grabbed again,
        // before the event loop has looked at it.
        ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        c.regrab(hotKeys, handler);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() == 1; }, 3000)) << c.name;
        EXPECT_EQ(fired, QStringList{QStringLiteral("open")}) << c.name;
    }
}
