/*
 * Tests ShortcutField, a capsule button that records a key combination as a HarbrixKit::Shortcut
 * once a click or key starts recording. Recorder places one field, stores each changed report and
 * passes it back through setShortcut, as an owner that accepts every change would. It also owns a
 * RecordingHotKeys, whose registered, isHeld and applied show how the field takes and gives back
 * the hot keys. The tests cover each key press, through a table of cases, as well as the refusal
 * label, window shortcuts, Return, clicks through the window, a real X click in a child process,
 * the ways recording ends, a second field, the clear button, accessibility and the preview.
 */
#include "HarbrixUI/controls/ShortcutField.h"

#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/controls/KeyboardLayout.h"

#include "KitStage.h"
#include "RecordingHotKeys.h"
#include "XServer.h"

#include <QProcess>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

using HarbrixKit::Shortcut;
using namespace HarbrixUI;

namespace {

using M = Shortcut::Modifiers;

struct Key
{
    Qt::Key key;
    // A case may give just a key; the modifiers then default to none.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyCase
{
    const char *name;
    bool allowAny;
    QList<Key> keys;
    // What changed() reported, in order; an empty optional is a clear.
    QList<std::optional<Shortcut>> reported;
    bool stillRecording;
    // Refused stays as the field reports it after the last key, even if a later key was accepted.
    bool refused;
};

std::ostream &operator<<(std::ostream &out, const KeyCase &c)
{
    return out << c.name;
}

struct Recorder
{
    Recorder(bool allowAny = false, std::optional<Shortcut> shown = std::nullopt)
        : field(stage.place(new ShortcutField(QStringLiteral("Shortcut"), shown, false, allowAny),
                            QRect(20, 20, 128, 26)))
    {
        stage.activate();
        QObject::connect(field, &ShortcutField::changed, [this](const std::optional<Shortcut> &shortcut) {
            // Feeding the report back makes the field show what it reported, as the owner accepts
            // it.
            reported.append(shortcut);
            field->setShortcut(shortcut);
        });
    }

    void press(const Key &key) { QTest::keyClick(field, key.key, key.modifiers); }

    // A click as the window system delivers it: to the window first, which
    // hands it to the widget under the pointer.
    void clickThroughWindow(QWidget *target)
    {
        QWidget *window = target->window();
        // The click goes to the window's QWindow at the target's centre, mapped into window
        // coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window, target->rect().center()));
    }

    RecordingHotKeys hotKeys;
    KitStage stage;
    ShortcutField *field;
    QList<std::optional<Shortcut>> reported;
};

class ShortcutFieldKeys : public testing::TestWithParam<KeyCase>
{};

TEST_P(ShortcutFieldKeys, DecideEachKeyPress)
{
    const KeyCase c = GetParam();
    // The field starts with a shortcut shown, so that a clear has something to remove and is
    // reported as an empty optional.
    Recorder recorder(c.allowAny, Shortcut{0, M::command});
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    ASSERT_TRUE(recorder.field->isRecording());
    for (const Key &key : c.keys)
        recorder.press(key);
    EXPECT_EQ(recorder.reported, c.reported);
    EXPECT_EQ(recorder.field->isRecording(), c.stillRecording);
    EXPECT_EQ(recorder.field->isRefused(), c.refused);
}

// K with Control, as later tests press it and expect it reported.
const Shortcut controlK{40, M::control};

// Escape ends recording with no report, even when any key is allowed. Backspace or Delete alone
// clears. Shift with Backspace and a bare letter are refused and recording goes on, unless any key
// is allowed. F5 is accepted without modifiers.
INSTANTIATE_TEST_SUITE_P(
    ShortcutField, ShortcutFieldKeys,
    testing::Values(
        KeyCase{"escape_cancels", false, {{Qt::Key_Escape}}, {}, false, false},
        KeyCase{"delete_clears", false, {{Qt::Key_Backspace}}, {std::nullopt}, false, false},
        KeyCase{"forward_delete_clears", false, {{Qt::Key_Delete}}, {std::nullopt}, false, false},
        KeyCase{"control_delete_is_recorded", false, {{Qt::Key_Backspace, Qt::ControlModifier}},
                {Shortcut{51, M::control}}, false, false},
        KeyCase{"shift_delete_is_refused", false, {{Qt::Key_Backspace, Qt::ShiftModifier}}, {}, true, true},
        KeyCase{"shift_delete_with_any_key", true, {{Qt::Key_Backspace, Qt::ShiftModifier}},
                {Shortcut{51, M::shift}}, false, false},
        KeyCase{"shift_k_refused_then_control_k", false,
                {{Qt::Key_K, Qt::ShiftModifier}, {Qt::Key_K, Qt::ControlModifier}}, {controlK}, false, true},
        KeyCase{"f5_alone", false, {{Qt::Key_F5}}, {Shortcut{96, M()}}, false, false},
        KeyCase{"bare_letter_refused", false, {{Qt::Key_K}}, {}, true, true},
        KeyCase{"bare_letter_with_any_key", true, {{Qt::Key_K}}, {Shortcut{40, M()}}, false, false},
        KeyCase{"escape_still_cancels_with_any_key", true, {{Qt::Key_Escape}}, {}, false, false},
        KeyCase{"super_alt_digit", false, {{Qt::Key_1, Qt::MetaModifier | Qt::AltModifier}},
                {Shortcut{18, M({M::option, M::command})}}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShortcutField, ARefusalShowsInTheLabelUntilTheNextRecording)
{
    Recorder recorder;
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    EXPECT_EQ(recorder.field->labelText(), QStringLiteral("Type the keys"));
    recorder.press({Qt::Key_K, Qt::ShiftModifier});
    // A refusal replaces the label, yet the accessible value keeps "Type the keys".
    EXPECT_EQ(recorder.field->labelText(), QStringLiteral("Add Control, Option or Command"));
    EXPECT_EQ(accessibleOf(recorder.field)->text(QAccessible::Value), QStringLiteral("Type the keys"));
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    // Once a shortcut is accepted, the label shows it as KeyboardLayout::label writes it.
    EXPECT_EQ(recorder.field->labelText(), KeyboardLayout::label(*recorder.field->shortcut()));
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    // A new recording starts over from the prompt.
    EXPECT_EQ(recorder.field->labelText(), QStringLiteral("Type the keys"));
}

TEST(ShortcutField, HoldsTheHotKeysOnlyWhileRecording)
{
    Recorder recorder;
    EXPECT_TRUE(recorder.hotKeys.registered());
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    EXPECT_TRUE(recorder.hotKeys.isHeld());
    EXPECT_FALSE(recorder.hotKeys.registered());
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    EXPECT_FALSE(recorder.hotKeys.isHeld());
    EXPECT_TRUE(recorder.hotKeys.registered());
    // applied logs each change of the hold: taken once, as false, then given back once, as true.
    EXPECT_EQ(recorder.hotKeys.applied, (QList<bool>{false, true}));
}

TEST(ShortcutField, NoShortcutOfTheWindowFiresWhileRecording)
{
    Recorder recorder;
    QShortcut bound(QKeySequence(Qt::CTRL | Qt::Key_K), &recorder.stage.root);
    QSignalSpy fired(&bound, &QShortcut::activated);
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    // While recording, the field takes Control with K before the window's shortcut can fire.
    EXPECT_EQ(fired.size(), 0);
    EXPECT_EQ(recorder.reported, (QList<std::optional<Shortcut>>{controlK}));
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    // Once recording has ended, the same keys reach the window's shortcut again.
    EXPECT_EQ(fired.size(), 1);
}

// Focused and idle, the field takes Return and Enter as it takes Space:
// they start recording, and the window's own use of them waits.
TEST(ShortcutField, ReturnOnTheFocusedFieldStartsRecording)
{
    Recorder recorder;
    int byDefault = 0;
    new KeyClaim(&recorder.stage.root, KeyClaim::Rank::window,
                 {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [&byDefault] { ++byDefault; });
    for (const Key key : {Key{Qt::Key_Return, Qt::NoModifier}, Key{Qt::Key_Enter, Qt::KeypadModifier}}) {
        recorder.field->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(recorder.field->isRecording());
        // The key is sent to the window so that the window's KeyClaim has its chance at it.
        QTest::keyClick(recorder.stage.root.windowHandle(), key.key, key.modifiers);
        EXPECT_TRUE(recorder.field->isRecording());
        // stopRecording ends the recording without reporting anything, so each round starts idle.
        recorder.field->stopRecording();
    }
    EXPECT_EQ(byDefault, 0);
    EXPECT_TRUE(recorder.reported.isEmpty());
}

TEST(ShortcutField, AClickThroughTheWindowStartsAndStopsRecordingAndTheHoldFollows)
{
    Recorder recorder;
    ASSERT_NE(recorder.field->window()->windowHandle(), nullptr);
    for (int round = 0; round < 2; ++round) {
        recorder.clickThroughWindow(recorder.field);
        EXPECT_TRUE(recorder.field->isRecording()) << round;
        EXPECT_TRUE(recorder.hotKeys.isHeld()) << round;
        recorder.clickThroughWindow(recorder.field);
        EXPECT_FALSE(recorder.field->isRecording()) << round;
        EXPECT_FALSE(recorder.hotKeys.isHeld()) << round;
        EXPECT_TRUE(recorder.hotKeys.registered()) << round;
    }
    // Taken and released once each round, never in between.
    EXPECT_EQ(recorder.hotKeys.applied, (QList<bool>{false, true, false, true}));
    EXPECT_TRUE(recorder.reported.isEmpty());

    // A key still records after a start through the window.
    recorder.clickThroughWindow(recorder.field);
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    EXPECT_EQ(recorder.reported, (QList<std::optional<Shortcut>>{controlK}));
    EXPECT_FALSE(recorder.hotKeys.isHeld());
}

// The child half of the test below: run again by it on the xcb platform
// against its X server, it shows one field, tells where it is and, after
// each click, what the field shows and whether the hot keys are held.
// Disabled, so that it runs only when asked for.
TEST(ShortcutFieldUnderXHelper, DISABLED_Child)
{
    Recorder recorder;
    // Real clicks need the window to be active on the X server first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorder.stage.root));
    QTextStream out(stdout);
    int clicks = 0;
    QObject::connect(recorder.field, &QAbstractButton::released, [&] {
        // Once the click has done all its work.
        QTimer::singleShot(0, [&] {
            out << "clicked recording=" << int(recorder.field->isRecording())
                << " held=" << int(recorder.hotKeys.isHeld()) << Qt::endl;
            ++clicks;
        });
    });
    const QPoint centre = recorder.field->mapToGlobal(recorder.field->rect().center());
    // The parent reads this line to learn where to click, in global screen coordinates.
    out << "ready " << centre.x() << ' ' << centre.y() << Qt::endl;
    // The child waits up to 60 seconds for the parent's two clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 2; }, 60000));
}

TEST(ShortcutFieldUnderX, ARealClickOnTheRecordingFieldStopsIt)
{
    XServer server;
    // Besides the X server, this test needs xdotool to move the pointer and click.
    SKIP_WHEN_MISSING(server.missing({QStringLiteral("xdotool")}));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child must use the xcb platform on this test's X server, so that the clicks are real X
    // events.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same test binary, limited to the disabled helper test and told to run it.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ShortcutFieldUnderXHelper.DISABLED_Child"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // However the test ends, the guard kills the child and waits for it.
    const auto stop = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished(5000);
    });
    // The child's next line that starts with `prefix`, without it.
    const auto lineStarting = [&child](const QByteArray &prefix) -> QByteArray {
        while (child.canReadLine() || child.waitForReadyRead(30000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line.mid(prefix.size());
            }
        }
        return {};
    };
    const QList<QByteArray> at = lineStarting("ready ").split(' ');
    ASSERT_EQ(at.size(), 2);
    // The pointer moves to the field's centre, pauses 0.2 seconds, then presses button 1.
    const auto click = [&] {
        return server.xdotool({QStringLiteral("mousemove"), QString::fromLatin1(at.at(0)),
                               QString::fromLatin1(at.at(1)), QStringLiteral("sleep"), QStringLiteral("0.2"),
                               QStringLiteral("click"), QStringLiteral("1")});
    };

    ASSERT_TRUE(click());
    // After the first click the child must report that it is recording and holding the hot keys.
    EXPECT_EQ(lineStarting("clicked ").toStdString(), "recording=1 held=1");
    ASSERT_TRUE(click());
    EXPECT_EQ(lineStarting("clicked ").toStdString(), "recording=0 held=0") << "the second click stops recording";
    EXPECT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
}

struct Ending
{
    const char *name;
    std::function<void(Recorder &)> act;
};

std::ostream &operator<<(std::ostream &out, const Ending &c)
{
    return out << c.name;
}

class ShortcutFieldEndings : public testing::TestWithParam<Ending>
{};

// Every ending must stop recording, give back the hot keys, leave no field recording and report
// nothing.
TEST_P(ShortcutFieldEndings, StopRecordingAndGiveTheHotKeysBack)
{
    Recorder recorder;
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    ASSERT_TRUE(recorder.hotKeys.isHeld());
    GetParam().act(recorder);
    EXPECT_FALSE(recorder.hotKeys.isHeld());
    EXPECT_TRUE(recorder.hotKeys.registered());
    EXPECT_EQ(ShortcutField::recordingField(), nullptr);
    EXPECT_TRUE(recorder.reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ShortcutField, ShortcutFieldEndings,
    testing::Values(Ending{"click_on_the_field", [](Recorder &r) { QTest::mouseClick(r.field, Qt::LeftButton); }},
                    Ending{"click_on_the_field_through_the_window",
                           [](Recorder &r) { r.clickThroughWindow(r.field); }},
                    Ending{"click_beside_the_field_through_the_window",
                           [](Recorder &r) {
                               // The point 300,150 in window coordinates lies outside the field,
                               // which sits at 20,20 and is 128 by 26.
                               QTest::mouseClick(r.stage.root.windowHandle(), Qt::LeftButton, {}, QPoint(300, 150));
                           }},
                    Ending{"hidden", [](Recorder &r) { r.field->hide(); }},
                    Ending{"deleted", [](Recorder &r) { delete r.field; }},
                    Ending{"window_deactivated",
                           [](Recorder &) {
                               QWidget other;
                               other.show();
                               // Another window taking activation deactivates the field's window.
                               other.activateWindow();
                               ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                           }},
                    Ending{"click_in_another_window",
                           [](Recorder &) {
                               QWidget other;
                               other.resize(50, 50);
                               other.show();
                               QTest::mouseClick(&other, Qt::LeftButton);
                           }},
                    Ending{"click_in_another_window_through_that_window",
                           [](Recorder &r) {
                               QWidget other;
                               other.resize(50, 50);
                               other.show();
                               r.clickThroughWindow(&other);
                           }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShortcutField, AClickElsewhereStopsRecordingAndStillActs)
{
    Recorder recorder;
    auto *button = recorder.stage.place(new PillButton(QStringLiteral("Other")), QRect(200, 20, 80, 26));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(recorder.field, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(recorder.field->isRecording());
    // The click that ends recording is not swallowed: the other button still receives it.
    EXPECT_EQ(clicked.size(), 1);
}

TEST(ShortcutField, AnotherFieldStartingStopsTheFirst)
{
    Recorder recorder;
    auto *second = recorder.stage.place(new ShortcutField(QStringLiteral("Other"), std::nullopt, false, false),
                                        QRect(20, 60, 128, 26));
    QSignalSpy secondChanged(second, &ShortcutField::changed);
    recorder.field->startRecording();
    second->startRecording();
    // Only one field records at a time. Starting the second stops the first.
    EXPECT_FALSE(recorder.field->isRecording());
    EXPECT_TRUE(second->isRecording());
    EXPECT_EQ(ShortcutField::recordingField(), second);
    // The hot keys stay held across the hand-over from one field to the other.
    EXPECT_TRUE(recorder.hotKeys.isHeld());
    recorder.press({Qt::Key_K, Qt::ControlModifier});
    EXPECT_TRUE(recorder.reported.isEmpty());
    // The key goes to the second field only, and recording then ends and gives back the hot keys.
    EXPECT_EQ(secondChanged.size(), 1);
    EXPECT_FALSE(recorder.hotKeys.isHeld());
}

TEST(ShortcutField, TheClearButtonShowsOnlyUnderThePointerOverAShownShortcut)
{
    Recorder recorder(false, controlK);
    EXPECT_FALSE(recorder.field->clearButton()->isVisible());
    // A synthetic HoverEnter at 5,5 stands for the pointer entering the field.
    QHoverEvent hover(QEvent::HoverEnter, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(recorder.field, &hover);
    EXPECT_TRUE(recorder.field->clearButton()->isVisible());
    QTest::mouseClick(recorder.field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.reported, (QList<std::optional<Shortcut>>{std::nullopt}));
    // Clearing hides the button, because no shortcut is left to show, and it does not start
    // recording.
    EXPECT_FALSE(recorder.field->clearButton()->isVisible());
    EXPECT_FALSE(recorder.field->isRecording());

    recorder.field->setShortcut(controlK);
    // Setting a shortcut while the pointer is still over the field shows the button again.
    EXPECT_TRUE(recorder.field->clearButton()->isVisible());
    recorder.field->startRecording();
    // The button is hidden while recording.
    EXPECT_FALSE(recorder.field->clearButton()->isVisible());
}

TEST(ShortcutField, ReadsItsStateAndOffersClearingWhileIdle)
{
    Recorder recorder(false, controlK);
    QAccessibleInterface *element = accessibleOf(recorder.field);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Shortcut"));
    EXPECT_EQ(element->text(QAccessible::Value), KeyboardLayout::label(controlK));
    EXPECT_EQ(element->text(QAccessible::Description),
              QStringLiteral("Click, then press the keys. Escape cancels, Delete clears."));
    QAccessibleActionInterface *actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Clearing is offered as an accessible action only while a shortcut is set.
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Clear shortcut")));
    actions->doAction(QStringLiteral("Clear shortcut"));
    EXPECT_EQ(recorder.reported, (QList<std::optional<Shortcut>>{std::nullopt}));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Not set"));
    EXPECT_FALSE(actions->actionNames().contains(QStringLiteral("Clear shortcut")));

    // The accessible press starts recording, as a click does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(recorder.field->isRecording());
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Type the keys"));
}

TEST(ShortcutField, ThePreviewShowsTheRecordingLabelOnTheIdleCapsule)
{
    KitStage stage;
    auto *plain = stage.place(new ShortcutField(QStringLiteral("A"), controlK, false, false), QRect(10, 10, 128, 26));
    auto *preview = stage.place(new ShortcutField(QStringLiteral("B"), controlK, false, false), QRect(10, 50, 128, 26));
    // The preview makes an idle field show the recording label without recording.
    setShowsShortcutRecording(preview, true);
    EXPECT_EQ(preview->labelText(), QStringLiteral("Type the keys"));
    EXPECT_FALSE(preview->isRecording());
    const QImage plainImage = plain->grab().toImage();
    const QImage previewImage = preview->grab().toImage();
    // Same capsule, other label: the capsule's edge matches, the middle differs.
    EXPECT_EQ(plainImage.pixel(3, 13), previewImage.pixel(3, 13));
    EXPECT_EQ(plainImage.pixel(64, 1), previewImage.pixel(64, 1));
    // The 88 by 26 band starting at x 20 holds the label, so it differs between the two fields.
    EXPECT_NE(plainImage.copy(20, 0, 88, 26), previewImage.copy(20, 0, 88, 26));
}

} // namespace
