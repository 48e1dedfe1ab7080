/*
 * Tests MenuChip, a chip that shows its chosen label and builds a QMenu of its choices through
 * makeMenu. The lines helper flattens a built menu into strings, so that headers, dividers, the
 * checkmark and disabled items can be compared as text. inkedColumns scans a grabbed image to find
 * where a row is drawn. The tests cover the menu's structure and its drawing in the light and dark
 * appearances. They also cover choosing through a menu action, the chip's accessible name and
 * value, its height and size policy, and which item is active when the menu opens from the
 * keyboard or from a click.
 */
#include "HarbrixUI/controls/MenuChip.h"

#include "KitStage.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace HarbrixUI;

namespace {

// The menu as lines: "--" for a divider, "# Title" for a header, an item's
// text with " *" when it shows the checkmark and " (off)" when it cannot be
// chosen.
QStringList lines(QMenu *menu)
{
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            // A separator that carries text is a section header; one without text is a plain
            // divider.
            shown.append(action->text().isEmpty() ? QStringLiteral("--") : QStringLiteral("# ") + action->text());
            continue;
        }
        QString line = action->text();
        // A checked item is recognised by having an icon, so the checkmark is read from the
        // action's icon rather than its checked state.
        if (!action->icon().isNull())
            line += QStringLiteral(" *");
        if (!action->isEnabled())
            line += QStringLiteral(" (off)");
        shown.append(line);
    }
    return shown;
}

TEST(MenuChip, SectionsShowHeadersOnlyWhenTitledAndFilledWithDividersBetween)
{
    const QList<MenuChip::Section> sections{
        {QStringLiteral("Empty"), {}},
        {std::nullopt, {QStringLiteral("Small"), QStringLiteral("Medium")}},
        {QStringLiteral("Large sizes"), {QStringLiteral("Large"), QStringLiteral("Huge")}},
    };
    // Item indices run across all sections: Small 0, Medium 1, Large 2, Huge 3. So 1 marks Medium
    // as chosen, and the predicate disables index 3, which is Huge.
    MenuChip chip(QStringLiteral("Size"), sections, 1, [](int index) { return index == 3; });
    std::unique_ptr<QMenu> menu(chip.makeMenu(nullptr));
    // The titled but empty first section yields only a divider and no header. The untitled section
    // yields its items with no header. The titled third section yields a divider, then its header,
    // then its items.
    EXPECT_EQ(lines(menu.get()), (QStringList{QStringLiteral("--"), QStringLiteral("Small"),
                                              QStringLiteral("Medium *"), QStringLiteral("--"),
                                              QStringLiteral("# Large sizes"), QStringLiteral("Large"),
                                              QStringLiteral("Huge (off)")}));
}

// The columns of an item's row that hold anything but the menu's background.
QList<int> inkedColumns(const QImage &image, const QRect &row)
{
    QList<int> columns;
    // Only a band nine pixels tall around the row's centre is scanned, and the background is
    // sampled two pixels in from the row's right end.
    const int y = row.center().y();
    const QRgb background = image.pixel(row.right() - 2, y);
    for (int x = row.left() + 2; x < row.right() - 2; ++x) {
        for (int dy = -4; dy <= 4; ++dy) {
            const QRgb pixel = image.pixel(x, y + dy);
            // A column counts as inked once any pixel in the band differs from the background by
            // more than 40 in grey. The break then adds that column only once.
            if (qAbs(qGray(pixel) - qGray(background)) > 40) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

TEST(MenuChip, DrawsADividerForAnEmptyFirstSectionAndPlainUnchosenItems)
{
    KitStage stage;
    const QStringList sizes{QStringLiteral("Small"), QStringLiteral("Medium")};
    MenuChip withEmpty(QStringLiteral("Size"), {{QStringLiteral("Empty"), {}}, {std::nullopt, sizes}}, 0, {});
    MenuChip plain(QStringLiteral("Size"), {{std::nullopt, sizes}}, 0, {});
    std::unique_ptr<QMenu> dividedMenu(withEmpty.makeMenu(&stage.root));
    std::unique_ptr<QMenu> plainMenu(plain.makeMenu(&stage.root));
    // The empty titled section must still take vertical room for its divider.
    EXPECT_GT(dividedMenu->sizeHint().height(), plainMenu->sizeHint().height()) << "the divider takes its room";
    dividedMenu->resize(dividedMenu->sizeHint());
    const QImage divided = dividedMenu->grab().toImage();
    const QRect divider = dividedMenu->actionGeometry(dividedMenu->actions().at(0));
    const QRect firstItem = dividedMenu->actionGeometry(dividedMenu->actions().at(1));
    ASSERT_GT(divider.height(), 0);
    EXPECT_GT(firstItem.top(), 1) << "the divider stands apart from the frame";
    // The divider's centre must differ from the plain background near the first item's top-right
    // corner, so that the divider is actually drawn.
    EXPECT_NE(divided.pixel(divider.center()), divided.pixel(firstItem.right() - 2, firstItem.top() + 1));

    plainMenu->resize(plainMenu->sizeHint());
    const QImage image = plainMenu->grab().toImage();
    const QRect chosen = plainMenu->actionGeometry(plainMenu->actions().at(0));
    const QRect other = plainMenu->actionGeometry(plainMenu->actions().at(1));
    // Row 0 is the chosen one here, because both chips were built with index 0.
    const QList<int> chosenInk = inkedColumns(image, chosen);
    const QList<int> otherInk = inkedColumns(image, other);
    ASSERT_FALSE(chosenInk.isEmpty());
    ASSERT_FALSE(otherInk.isEmpty());
    // The checkmark stands left of the text; the unchosen row has nothing there.
    EXPECT_LT(chosenInk.first(), otherInk.first());
    // This walks right across the checkmark, letting gaps of up to one blank column through. For
    // example, with ink at 10, 11, 13 and 20, markEnd stops at 13, and the unchosen row's text
    // must start after 13.
    int markEnd = chosenInk.first();
    while (chosenInk.contains(markEnd + 1) || chosenInk.contains(markEnd + 2))
        ++markEnd;
    EXPECT_GT(otherInk.first(), markEnd);
}

TEST(MenuChip, ChoosingAValueSetsItAndTheChipShowsIt)
{
    KitStage stage;
    auto *chip = new MenuChip(QStringLiteral("Size"),
                              QStringList{QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}, 0);
    stage.place(chip, QRect(QPoint(10, 10), chip->sizeHint()));
    QSignalSpy chosen(chip, &MenuChip::chosen);
    std::unique_ptr<QMenu> menu(chip->makeMenu(nullptr));
    // Triggering the third action stands in for the user picking Large.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(chip->selectedIndex(), 2);
    EXPECT_EQ(chip->selectedLabel(), QStringLiteral("Large"));
    ASSERT_EQ(chosen.size(), 1);
    // The chosen signal carries the picked index as its first argument.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);

    QAccessibleInterface *element = accessibleOf(chip);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Size"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Large"));
    // A menu built after the choice must carry the checkmark on the new value.
    std::unique_ptr<QMenu> again(chip->makeMenu(nullptr));
    EXPECT_EQ(lines(again.get()).at(2), QStringLiteral("Large *"));
}

TEST(MenuChip, IsACapsuleAtLeast26High)
{
    MenuChip chip(QStringLiteral("Size"), QStringList{QStringLiteral("Small")}, 0);
    EXPECT_GE(chip.sizeHint().height(), 26);
    EXPECT_EQ(chip.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

} // namespace

TEST(MenuChip, ItsMenuIsDarkOnADarkWindow)
{
    KitStage stage(Appearance::dark, {300, 100});
    auto *chip = stage.place(new MenuChip(QStringLiteral("Size"), {QStringLiteral("Small"), QStringLiteral("Medium")}, 1),
                             QRect(10, 10, 120, 28));
    // The menu is parented to the chip on a dark stage. The test expects it to take the dark look
    // from there.
    std::unique_ptr<QMenu> menu(chip->makeMenu(chip));
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    // A pixel near the right edge at mid-height lies away from any text, so it shows the menu's
    // background, which must be dark. The text colour must be light.
    EXPECT_LT(qGray(image.pixel(image.width() - 4, image.height() / 2)), 100);
    EXPECT_GT(qGray(menu->palette().color(QPalette::Text).rgb()), 160);
}

TEST(MenuChip, OpenedFromTheKeyboardItsMenuStartsOnTheChosenValue)
{
    KitStage stage(Appearance::light, {300, 100});
    auto *chip = stage.place(new MenuChip(QStringLiteral("Size"),
                                          {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}, 1),
                             QRect(10, 10, 120, 28));
    // The opened menu is found as the application's active popup, because makeMenu is not called
    // directly here.
    const auto open = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    // Each of Space, Return and Enter must open the menu with the chosen value, Medium, already
    // active.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        stage.activate();
        chip->setFocus(Qt::TabFocusReason);
        // The key goes to the window, not to the chip, so it travels the route a real key press
        // takes.
        QTest::keyClick(stage.root.windowHandle(), key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open() != nullptr; }));
        ASSERT_NE(open()->activeAction(), nullptr);
        EXPECT_EQ(open()->activeAction()->text(), QStringLiteral("Medium"));
        // Down and Return choose the next value.
        QTest::keyClick(open(), Qt::Key_Down);
        QTest::keyClick(open(), Qt::Key_Return);
        EXPECT_EQ(chip->selectedLabel(), QStringLiteral("Large"));
        // Choosing an item also closes the menu.
        EXPECT_EQ(open(), nullptr);
        // Each round must start from Medium again, so the choice is reset.
        chip->setSelectedIndex(1);
    }

    // A click leaves the choice to the pointer.
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open() != nullptr; }));
    // A menu opened by a click has no active item.
    EXPECT_EQ(open()->activeAction(), nullptr);
    open()->close();
}
