#include "HarbrixUI/controls/MenuChip.h"

#include "KitStage.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace HarbrixUI;

namespace {

// The menu as lines: "--" for a divider, "# Title" for a header, an item's
// text with " *" when ticked and " (off)" when it cannot be chosen.
QStringList lines(QMenu *menu)
{
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            shown.append(action->text().isEmpty() ? QStringLiteral("--") : QStringLiteral("# ") + action->text());
            continue;
        }
        QString line = action->text();
        if (action->isChecked())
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
    MenuChip chip(QStringLiteral("Size"), sections, 1, [](int index) { return index == 3; });
    std::unique_ptr<QMenu> menu(chip.makeMenu(nullptr));
    EXPECT_EQ(lines(menu.get()), (QStringList{QStringLiteral("--"), QStringLiteral("Small"),
                                              QStringLiteral("Medium *"), QStringLiteral("--"),
                                              QStringLiteral("# Large sizes"), QStringLiteral("Large"),
                                              QStringLiteral("Huge (off)")}));
}

TEST(MenuChip, ChoosingAValueSetsItAndTheChipShowsIt)
{
    KitStage stage;
    auto *chip = new MenuChip(QStringLiteral("Size"),
                              QStringList{QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}, 0);
    stage.place(chip, QRect(QPoint(10, 10), chip->sizeHint()));
    QSignalSpy chosen(chip, &MenuChip::chosen);
    std::unique_ptr<QMenu> menu(chip->makeMenu(nullptr));
    menu->actions().at(2)->trigger();
    EXPECT_EQ(chip->selectedIndex(), 2);
    EXPECT_EQ(chip->selectedLabel(), QStringLiteral("Large"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);

    QAccessibleInterface *element = accessibleOf(chip);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Size"));
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Large"));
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
