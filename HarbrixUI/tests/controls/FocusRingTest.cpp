// The kit's focus rings show for focus from the keyboard only: not for the
// focus a window hands its first control as it opens, nor after a click,
// also on a control the keyboard brought the focus to. Text entries show
// theirs whenever they have the focus.
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/FindField.h"
#include "HarbrixUI/controls/GlassColorWell.h"
#include "HarbrixUI/controls/GlassDatePicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassSlider.h"
#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/MenuChip.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/RowIconButton.h"
#include "HarbrixUI/controls/ShortcutField.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/controls/TextArea.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/controls/TickTable.h"
#include "HarbrixUI/flows/AreaTile.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/frame/GroupedForm.h"
#include "HarbrixUI/frame/LinkButton.h"
#include "HarbrixUI/frame/PermissionStep.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "KitStage.h"
#include "RingCuts.h"
#include "TestAnimationDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace HarbrixUI;

namespace {

// How many pixels two pictures of the same size differ in by more than
// `by`, summed over the three colour channels.
int apart(const QImage &a, const QImage &b, int by)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > by)
                ++count;
        }
    }
    return count;
}

// Any ring makes a picture differ, even a faint one such as the slider's
// stronger glow.
int clearlyApart(const QImage &a, const QImage &b)
{
    return apart(a, b, 24);
}

// A ring a person sees stands out from what lies under it.
bool ringSeen(const QImage &ringed, const QImage &plain)
{
    return apart(ringed, plain, 240) > 12;
}

// The stage once every movement has come to rest.
QImage settledRender(KitStage &stage, TestAnimationDriver &driver)
{
    driver.advance(1000);
    QCoreApplication::processEvents();
    return stage.render();
}

// Presses the middle of `control` where a person's pointer would land: on
// the child there, such as a list's viewport, or else on the control.
// Returns what was pressed.
QWidget *pressMiddle(QWidget *control)
{
    const QPoint middle = control->rect().center();
    QWidget *under = control->childAt(middle);
    QWidget *pressed = under ? under : control;
    QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->mapFrom(control, middle));
    return pressed;
}

// Moves the pressed pointer straight up off the control and lets go there,
// so the press clicks nothing (and drags no slider along).
void letGoAway(QWidget *control)
{
    const QPoint above(control->rect().center().x(), -40);
    QTest::mouseMove(control, above);
    QTest::mouseRelease(control, Qt::LeftButton, {}, above);
}

struct Ringed
{
    const char *name;
    std::function<QWidget *()> make;
    bool takesFocusOnClick = false;
    QSize room = {360, 160}; // of the window it stands in
};

void PrintTo(const Ringed &ringed, std::ostream *out)
{
    *out << ringed.name;
}

class FocusRings : public ::testing::TestWithParam<Ringed>
{
};

// A short list whose rows look the same chosen or not, so that only a ring
// tells its focus.
QWidget *tickTable()
{
    TickTable<int>::Spec spec;
    for (int id = 0; id < 3; ++id)
        spec.rows.append({id, QStringLiteral("row"), 32});
    spec.rowHeight = 32;
    spec.chosen = 0;
    spec.paint = [](QPainter &painter, const QRectF &rect, const int &id, int, bool) {
        painter.drawText(rect.adjusted(12, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Row %1").arg(id));
    };
    auto *table = new TickTable<int>(spec);
    table->setFixedSize(240, 96);
    return table;
}

TEST_P(FocusRings, ShowForFocusFromTheKeyboardOnly)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        TestAnimationDriver driver;
        KitStage stage(appearance, GetParam().room);
        QWidget *control = GetParam().make();
        stage.place(control, QRect(QPoint(24, 24), control->sizeHint().expandedTo(QSize(16, 16))));

        // The window hands its first control the focus as it comes to the front.
        stage.activate();
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && (focused == control || control->isAncestorOf(focused)));
        const QImage handed = settledRender(stage, driver);
        focused->clearFocus();
        const QImage none = settledRender(stage, driver);
        EXPECT_EQ(clearlyApart(handed, none), 0) << "a ring for the focus the window handed out";

        if (GetParam().takesFocusOnClick) {
            QWidget *pressed = pressMiddle(focused);
            ASSERT_TRUE(focused->hasFocus());
            EXPECT_EQ(clearlyApart(settledRender(stage, driver), none), 0) << "a ring after a click";
            letGoAway(pressed);
            focused->clearFocus();
        }

        // Tab: a ring that can be seen.
        QTest::keyClick(&stage.root, Qt::Key_Tab);
        ASSERT_TRUE(focused->hasFocus());
        EXPECT_GT(clearlyApart(settledRender(stage, driver), none), 12) << "no ring for Tab";

        // A click on it then puts the ring away; the focus stays.
        letGoAway(pressMiddle(focused));
        ASSERT_TRUE(focused->hasFocus());
        EXPECT_EQ(clearlyApart(settledRender(stage, driver), none), 0) << "the ring stayed after a click";
    }
}

// The program moves the focus, as a card does when it goes: the ring shows
// while the person's last press was a key, and not after a click.
TEST_P(FocusRings, ShowForFocusTheProgramMovesAfterAKey)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        TestAnimationDriver driver;
        KitStage stage(appearance, GetParam().room);
        QWidget *control = GetParam().make();
        stage.place(control, QRect(QPoint(24, 24), control->sizeHint().expandedTo(QSize(16, 16))));
        stage.activate();
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && (focused == control || control->isAncestorOf(focused)));
        focused->clearFocus();
        const QImage none = settledRender(stage, driver);

        const struct
        {
            const char *last;
            std::function<void()> press;
            bool ringed;
        } lasts[] = {
            {"a key", [&stage] { QTest::keyClick(&stage.root, Qt::Key_A); }, true},
            {"a click", [&stage] { QTest::mouseClick(&stage.root, Qt::LeftButton, {}, QPoint(4, 4)); }, false},
            {"a key after a click", [&stage] { QTest::keyClick(&stage.root, Qt::Key_Down); }, true},
        };
        for (const auto &last : lasts) {
            SCOPED_TRACE(last.last);
            last.press();
            focused->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(focused->hasFocus());
            EXPECT_EQ(FocusRing::shows(focused), last.ringed);
            EXPECT_EQ(clearlyApart(settledRender(stage, driver), none) > 12, last.ringed);
            focused->clearFocus();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, FocusRings,
    ::testing::Values(
        Ringed{"ChipPicker",
               [] {
                   auto *picker = new ChipPicker(QStringLiteral("Tab"), {QStringLiteral("General"), QStringLiteral("About")});
                   picker->setSelectedIndex(0);
                   return picker;
               },
               true},
        Ringed{"PillButton", [] { return new PillButton(QStringLiteral("Choose Folder")); }},
        Ringed{"GlowSwitch", [] { return new GlowSwitch(QStringLiteral("Show in the menu bar")); }},
        Ringed{"TickBox", [] { return new TickBox(QStringLiteral("Include photos"), HarbrixKit::TickState::off); }},
        Ringed{"TickBoxStyle", [] { return new TickBoxStyle(QStringLiteral("Include videos")); }},
        Ringed{"SettingsSwitch",
               [] { return new SettingsSwitch(QStringLiteral("Open at login"), std::nullopt, false); }},
        Ringed{"MenuChip",
               [] {
                   return new MenuChip(QStringLiteral("Size"), QStringList{QStringLiteral("Small"), QStringLiteral("Large")}, 0);
               }},
        Ringed{"GlassStepper",
               [] { return new GlassStepper(QStringLiteral("Zoom"), 100, 50, 200, 10, false); }, true},
        // Its knob's stronger glow is its ring.
        Ringed{"GlassSlider",
               [] {
                   auto *slider = new GlassSlider(QStringLiteral("Volume"), 5, 0, 10, 1, QStringLiteral("5"), false);
                   slider->setFixedWidth(200);
                   return slider;
               },
               true},
        Ringed{"RowIconButton", [] { return new RowIconButton(QStringLiteral("folder"), QStringLiteral("Reveal")); }, true},
        Ringed{"SymbolButton",
               [] {
                   auto *button = new SymbolButton(QStringLiteral("ellipsis"), 13, Ink::secondary(), QStringLiteral("More"));
                   button->setFixedSize(28, 28);
                   button->setFocusPolicy(Qt::TabFocus);
                   return button;
               }},
        Ringed{"GlassColorWell",
               [] { return new GlassColorWell(QStringLiteral("Tint"), QColor(30, 120, 200), false); }, true},
        Ringed{"LinkButton",
               [] {
                   return new LinkButton(QStringLiteral("Tarvock on the web"), QUrl(QStringLiteral("https://example.com")),
                                         Font::body13());
               }},
        Ringed{"NoticeCard folder",
               [] {
                   return new NoticeCard(NoticeOutcome::done, std::nullopt, QStringLiteral("Saved"), std::nullopt,
                                         std::nullopt, NoticeCard::Folder{QStringLiteral("Documents"), [] {}}, {}, 300);
               }},
        Ringed{"DangerButton", [] { return new DangerButton(QStringLiteral("Delete")); }},
        Ringed{"TextButton", [] { return new TextButton(QStringLiteral("Put Back"), Font::body13()); }, true},
        Ringed{"ShortcutField",
               [] { return new ShortcutField(QStringLiteral("Shortcut"), std::nullopt, false, false); }, true},
        Ringed{"TickTable", [] { return tickTable(); }, true},
        Ringed{"AreaTile",
               [] {
                   return new AreaTile(FlowArea{QStringLiteral("photos"), QStringLiteral("Photos"),
                                                QStringLiteral("folder"), std::nullopt, 3, QStringLiteral("3"), 0});
               },
               true},
        // Granted, so that no waiting dot pulses.
        Ringed{"PermissionStep",
               [] {
                   const HarbrixKit::Product product{QStringLiteral("Beacon"), QStringLiteral("Harbrix"), 4};
                   return new PermissionStep(HarbrixKit::Permission::accessibility(), product,
                                             {QStringLiteral("Let Beacon use the keyboard"),
                                              QStringLiteral("Beacon types for you."), QStringLiteral("display")},
                                             true, {}, true, [] {});
               },
               true, {640, 600}}),
    [](const ::testing::TestParamInfo<Ringed> &info) {
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

// A text entry, with the editor inside it that takes the typing.
struct Entry
{
    const char *name;
    std::function<QWidget *()> make;
};

void PrintTo(const Entry &entry, std::ostream *out)
{
    *out << entry.name;
}

class EntryRings : public ::testing::TestWithParam<Entry>
{
};

// `image`, a picture of `root`, with `editor`'s own rectangle cleared: a
// caret or a selection there is no ring.
QImage outside(QImage image, const QWidget *root, const QWidget *editor)
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(editor->mapTo(root, QPoint()), editor->size()), Qt::transparent);
    return image;
}

// However its editor gets the focus, handed out by the window, by Tab or by
// a click, a text entry shows its ring around the editor, and only while
// the editor has the focus.
TEST_P(EntryRings, ShowWheneverTheEditorHasTheFocus)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        TestAnimationDriver driver;
        KitStage stage(appearance, {360, 160});
        QWidget *control = GetParam().make();
        stage.place(control, QRect(QPoint(24, 24), control->sizeHint().expandedTo(QSize(16, 16))));
        stage.activate();
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && control->isAncestorOf(editor));
        const auto around = [&] { return outside(settledRender(stage, driver), &stage.root, editor); };
        const QImage handed = around();
        editor->clearFocus();
        const QImage none = around();
        EXPECT_GT(clearlyApart(handed, none), 12) << "no ring for the focus the window handed out";

        QTest::keyClick(&stage.root, Qt::Key_Tab);
        ASSERT_TRUE(editor->hasFocus());
        EXPECT_GT(clearlyApart(around(), none), 12) << "no ring for Tab";
        editor->clearFocus();
        EXPECT_EQ(clearlyApart(around(), none), 0) << "the ring stayed once the focus left";

        QWidget *pressed = pressMiddle(editor);
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFrom(editor, editor->rect().center()));
        ASSERT_TRUE(editor->hasFocus());
        EXPECT_GT(clearlyApart(around(), none), 12) << "no ring after a click";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, EntryRings,
    ::testing::Values(Entry{"GlassField", [] { return new GlassField(QStringLiteral("Name")); }},
                      Entry{"FindField", [] { return new FindField(QStringLiteral("Search")); }},
                      Entry{"TextArea",
                            [] {
                                auto *area = new TextArea(QStringLiteral("Your notes"));
                                area->setFixedSize(240, 64);
                                return area;
                            }},
                      Entry{"GlassDatePicker",
                            [] {
                                return new GlassDatePicker(QStringLiteral("Since"),
                                                           QDateTime(QDate(2024, 5, 1), QTime(9, 30)), std::nullopt,
                                                           true);
                            }},
                      Entry{"TypedGlassStepper",
                            [] { return new GlassStepper(QStringLiteral("Width"), 1200, 400, 4000, 10, true); }}),
    [](const ::testing::TestParamInfo<Entry> &info) { return std::string(info.param.name); });

// A settings screen and the control on it whose ring is looked at.
struct Placed
{
    QWidget *screen;
    QWidget *control;
};

struct InARow
{
    const char *name;
    std::function<Placed()> make;
};

void PrintTo(const InARow &inARow, std::ostream *out)
{
    *out << inARow.name;
}

// A holder of controls as the application builds one for a row's trailing
// side: a plain widget whose layout has no margins.
QWidget *holderOf(std::initializer_list<QWidget *> controls)
{
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(Space::m));
    for (QWidget *control : controls)
        line->addWidget(control, 0, Qt::AlignVCenter);
    return holder;
}

Placed inCard(QWidget *trailing, QWidget *control)
{
    auto *card = new SettingsCard(std::nullopt);
    card->addRow(new SettingsRow(QStringLiteral("Apps go in"), QStringLiteral("Where the apps are made."), trailing));
    return {card, control};
}

class RingsInRows : public ::testing::TestWithParam<InARow>
{
};

// A control at the trailing edge of a settings row, on its own or held with
// others, draws its ring whole when Tab brings it the focus.
TEST_P(RingsInRows, ShowWhole)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        TestAnimationDriver driver;
        KitStage stage(appearance, {480, 200});
        const Placed placed = GetParam().make();
        stage.place(placed.screen, QRect(20, 20, 440, placed.screen->heightForWidth(440)));
        stage.activate();
        if (QWidget *handed = QApplication::focusWidget())
            handed->clearFocus();
        for (int tab = 0; tab < 4 && !placed.control->hasFocus(); ++tab)
            QTest::keyClick(&stage.root, Qt::Key_Tab);
        ASSERT_TRUE(placed.control->hasFocus());

        EXPECT_EQ(ringCuts(settledRender(stage, driver), &stage.root, placed.control).join(u' ').toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RingsInRows,
    ::testing::Values(
        InARow{"ButtonInACardsRow",
               [] {
                   auto *button = new PillButton(QStringLiteral("Choose Folder"));
                   return inCard(button, button);
               }},
        InARow{"ButtonHeldInACardsRow",
               [] {
                   auto *button = new PillButton(QStringLiteral("Choose Folder"));
                   return inCard(holderOf({new TextBlock(QStringLiteral("Apps"), Font::body13(), Ink::secondary()),
                                           button}),
                                 button);
               }},
        InARow{"SwitchHeldInACardsRow",
               [] {
                   auto *glowSwitch = new GlowSwitch(QStringLiteral("Open links here"));
                   glowSwitch->setLabelsHidden(true);
                   return inCard(holderOf({new PillButton(QStringLiteral("Get Veerwin")), glowSwitch}), glowSwitch);
               }},
        InARow{"ButtonInAGroupedFormsRow",
               [] {
                   auto *form = new GroupedForm;
                   auto *button = new PillButton(QStringLiteral("Check for Updates"));
                   form->addRow(new RowTitle(QStringLiteral("Updates"), QStringLiteral("Checks once a day.")), button);
                   return Placed{form, button};
               }}),
    [](const ::testing::TestParamInfo<InARow> &info) { return std::string(info.param.name); });

// Settings' tabs: clicking About after the window gave General the focus
// leaves one chip looking chosen, About, and no ring on General.
TEST(ChipPickerFocus, AClickLeavesOnlyTheChosenChipLit)
{
    TestAnimationDriver driver;
    KitStage stage({}, {360, 120});
    auto *picker = new ChipPicker(QStringLiteral("Tab"), {QStringLiteral("General"), QStringLiteral("About")});
    picker->setSelectedIndex(0);
    stage.place(picker, QRect(QPoint(24, 24), picker->sizeHint()));
    stage.activate();
    ASSERT_TRUE(picker->chip(0)->hasFocus()) << "the window's first focus";

    QTest::mouseClick(picker->chip(1), Qt::LeftButton);
    EXPECT_EQ(picker->selectedIndex(), 1);
    const QImage clicked = settledRender(stage, driver);
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    EXPECT_EQ(clearlyApart(clicked, settledRender(stage, driver)), 0) << "a ring stayed after the click";
}

// Tab brings a ring that shows on the lit chip as on a plain one; Tab moves
// it along and Space picks the chip it is on.
TEST(ChipPickerFocus, TheKeyboardRingShowsOnLitAndPlainChips)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        TestAnimationDriver driver;
        KitStage stage(appearance, {360, 120});
        auto *picker = new ChipPicker(QStringLiteral("Tab"), {QStringLiteral("General"), QStringLiteral("About")});
        picker->setSelectedIndex(0);
        stage.place(picker, QRect(QPoint(24, 24), picker->sizeHint()));
        stage.activate();
        QApplication::focusWidget()->clearFocus();
        const QImage none = settledRender(stage, driver);
        QSignalSpy chosen(picker, &ChipPicker::chosen);

        QTest::keyClick(&stage.root, Qt::Key_Tab);
        ASSERT_TRUE(picker->chip(0)->hasFocus());
        EXPECT_TRUE(ringSeen(settledRender(stage, driver), none)) << "no ring seen on the lit chip";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(picker->chip(1)->hasFocus());
        EXPECT_TRUE(ringSeen(settledRender(stage, driver), none)) << "no ring seen on the plain chip";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(picker->selectedIndex(), 1);
        EXPECT_EQ(chosen.size(), 1);
    }
}

} // namespace
