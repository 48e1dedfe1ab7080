/*
 * Checks that Return on every Tab stop of every scene presses only that stop's button, or, from a
 * tick box, a switch or a field, at most the scene's default button. Each scene is first opened
 * once to record its Tab order and check that Tab reaches every control of the scene's acts. Then,
 * for each stop, the scene is opened afresh in a new `Stage`, tabbed to that stop and sent Return.
 * `clicksOf` records which buttons emitted `clicked`, and the stage's `effects` list shows whether
 * making or confirming happened.
 */
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "Scenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// A tick box or a switch has nothing of its own to do with Return.
bool handsReturnOn(const QWidget *control)
{
    // True for tick boxes, tick box styles and both kinds of switch: Return on these must pass to
    // the default button rather than toggle them.
    return qobject_cast<const HarbrixUI::TickBox *>(control) || qobject_cast<const HarbrixUI::TickBoxStyle *>(control)
        || qobject_cast<const HarbrixUI::GlowSwitch *>(control)
        || qobject_cast<const HarbrixUI::SettingsSwitch *>(control);
}

// What clicked while Return went in.
QList<QPointer<QAbstractButton>> clicksOf(const std::function<void()> &press)
{
    // Gathered into a set so each button gets one connection and each click is recorded once.
    QSet<QAbstractButton *> buttons; // a sheet is a window and its owner's child
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QList<QAbstractButton *> inside = top->findChildren<QAbstractButton *>();
        buttons.unite(QSet<QAbstractButton *>(inside.cbegin(), inside.cend()));
    }
    QList<QPointer<QAbstractButton>> clicked;
    QList<QMetaObject::Connection> heard;
    // Each click is kept as a `QPointer`, so a button that its own click deletes reads as null
    // instead of dangling.
    for (QAbstractButton *button : std::as_const(buttons)) {
        heard.append(QObject::connect(button, &QAbstractButton::clicked,
                                      [&clicked, button] { clicked.append(QPointer(button)); }));
    }
    press();
    // Disconnected right after the press, as the connections write into `clicked`, a local list
    // that ends with this call.
    for (const QMetaObject::Connection &connection : heard)
        QObject::disconnect(connection);
    return clicked;
}

} // namespace

// Every stop of every screen, card, sheet and window, reached by Tab as a
// person reaches it: Return on a button presses that button and no other;
// on a tick box or a switch, or in a field, it goes on to the screen's
// default button, if it goes anywhere.
TEST(ButtonReturn, ReturnOnAFocusedButtonPressesThatButtonAlone)
{
    for (const Scene &scene : scenes()) {
        SCOPED_TRACE(scene.name);
        QStringList seen;
        int count = 0;
        {
            Stage stage;
            const Opened opened = scene.open(stage);
            ASSERT_NE(opened.start, nullptr);
            const QList<QWidget *> stops = tabStops(opened.window, opened.start);
            for (QWidget *stop : stops)
                seen.append(describe(stop));
            for (const Act &act : opened.acts)
                EXPECT_TRUE(stops.contains(act.control)) << "Tab never reaches " << describe(act.control).toStdString();
            count = int(seen.size());
        }
        EXPECT_GT(count, 1) << "Tab went nowhere";
        // A fresh stage per stop keeps earlier presses from changing later cases.
        for (int at = 0; at < count; ++at) {
            SCOPED_TRACE(seen.at(at).toStdString());
            Stage stage;
            const Opened opened = scene.open(stage);
            ASSERT_NE(opened.start, nullptr);
            opened.start->setFocus(Qt::TabFocusReason);
            // Reaches stop `at` by pressing Tab `at` times from the start, e.g. `at` = 2 gives two
            // Tabs.
            for (int step = 0; step < at; ++step)
                QTest::keyClick(opened.window->windowHandle(), Qt::Key_Tab);
            QWidget *stop = QApplication::focusWidget();
            // The Tab order must match the first pass, or this case would test a different
            // control.
            ASSERT_EQ(describe(stop), seen.at(at)) << "Tab went elsewhere this time";
            auto *button = qobject_cast<QAbstractButton *>(stop);
            // The checked state is saved to prove afterwards that Return did not toggle it.
            const bool ticked = button && button->isChecked();
            QAbstractButton *byDefault = opened.byDefault();
            const bool defaultActs = byDefault && byDefault->isEnabled();
            // Clears earlier effects so that only those of this Return are counted.
            stage.effects.clear();

            const QList<QPointer<QAbstractButton>> clicked = clicksOf(
                [&] { QTest::keyClick(opened.window->windowHandle(), Qt::Key_Return); });
            QStringList names;
            for (const QPointer<QAbstractButton> &one : clicked)
                names.append(one ? describe(one) : QStringLiteral("a button since gone"));
            const std::string pressed = names.join(QStringLiteral("; ")).toStdString();

            // For an ordinary button, exactly one click is expected: its own.
            if (button && !handsReturnOn(button)) {
                EXPECT_EQ(clicked.size(), 1) << "pressed: " << pressed;
                if (!clicked.isEmpty()) {
                    EXPECT_EQ(clicked.first(), button) << "pressed: " << pressed;
                }
            } else if (button) {
                // From a tick box or switch, Return clicks the default button only if it exists
                // and is enabled; otherwise nothing is clicked.
                EXPECT_EQ(clicked.size(), defaultActs ? 1 : 0) << "pressed: " << pressed;
                if (defaultActs && !clicked.isEmpty()) {
                    EXPECT_EQ(clicked.first(), byDefault) << "pressed: " << pressed;
                }
                EXPECT_EQ(button->isChecked(), ticked) << "Return ticked it";
            } else {
                // From a field, any click may only be the default button.
                for (const QPointer<QAbstractButton> &one : clicked)
                    EXPECT_EQ(one, byDefault) << "pressed: " << pressed;
            }
            // Only the primary button makes or saves, only the confirming one trashes or clears.
            const bool byDefaultPressed = byDefault && clicked.contains(QPointer(byDefault));
            for (const char *effect : {"made", "confirmed"}) {
                // Each effect is expected only when the default button was pressed and it is the
                // effect that button produces.
                const bool expected = byDefaultPressed && opened.defaultDoes == QLatin1String(effect);
                EXPECT_EQ(stage.effects.contains(QLatin1String(effect)), expected)
                    << effect << "; all it did: " << stage.effects.join(QStringLiteral(", ")).toStdString();
            }
            for (const Act &act : opened.acts) {
                // A stop with its own completion check must also have finished its work.
                if (act.control == stop && act.done) {
                    EXPECT_TRUE(QTest::qWaitFor(act.done)) << "its own work did not happen; all it did: "
                                                           << stage.effects.join(QStringLiteral(", ")).toStdString();
                }
            }
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // Menus opened by Return are closed so they do not stay open among the top-level
                // widgets after this case.
                if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
                    menu->close();
            }
        }
    }
}
