/*
 * Tests SuggestionCard's optional parts. Each optional constructor argument (size, detail, tick,
 * open-button title) either builds its child widget or leaves its accessor returning null. The
 * tests then check the accessible names, the click callbacks and the line layout that follow. The
 * `card` helper fixes the title, reason and symbol, so each test varies only the optional
 * arguments.
 */
#include "HarbrixUI/windows/SuggestionCard.h"

#include "HarbrixKit/text/Formatting.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/motion/RollingNumber.h"

#include "KitStage.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

using HarbrixKit::TickState;
using namespace HarbrixUI;

namespace {

// Shared reason text; the expected accessible names end with it, after the title and any size.
const QString reason = QStringLiteral("Caches the site keeps but no longer reads.");

// Returns a card the caller owns, which is why the tests wrap it in unique_ptr. Only the size,
// detail, tick and open-button title change between calls.
SuggestionCard *card(std::optional<qint64> size, const std::optional<QString> &detail,
                     const std::optional<SuggestionCard::Tick> &tick, const std::optional<QString> &openTitle)
{
    return new SuggestionCard(QStringLiteral("Old caches"), size, reason, detail, QStringLiteral("folder"),
                              std::nullopt, openTitle, true, tick, [] {});
}

TEST(SuggestionCard, ATickTakesTheSymbolsPlaceAndTheTitleAsItsLabel)
{
    // Counts calls to the Tick's callback, so the click below can be shown to reach it exactly
    // once.
    int toggled = 0;
    std::unique_ptr<SuggestionCard> ticked(
        card(std::nullopt, std::nullopt, SuggestionCard::Tick{TickState::mixed, true, std::nullopt, [&] { ++toggled; }},
             std::nullopt));
    // With a tick, the tick box replaces the symbol view. It takes the card title as its
    // accessible name and shows the mixed state it was given.
    ASSERT_NE(ticked->tickBox(), nullptr);
    EXPECT_EQ(ticked->symbolView(), nullptr);
    EXPECT_EQ(accessibleOf(ticked->tickBox())->text(QAccessible::Name), QStringLiteral("Old caches"));
    EXPECT_EQ(ticked->tickBox()->state(), TickState::mixed);
    ticked->tickBox()->click();
    EXPECT_EQ(toggled, 1);

    // Without a tick, the card has a symbol view and no tick box.
    std::unique_ptr<SuggestionCard> plain(card(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(plain->tickBox(), nullptr);
    EXPECT_NE(plain->symbolView(), nullptr);
}

TEST(SuggestionCard, TheSizeShowsInTheTitleLineAndInTheLabel)
{
    // A size of 0 still counts as a size, because presence and not the value decides. The number
    // widget exists, and the name reads "Old caches, <bytes(0)>. <reason>".
    std::unique_ptr<SuggestionCard> zero(card(0, std::nullopt, std::nullopt, std::nullopt));
    ASSERT_NE(zero->sizeNumber(), nullptr);
    EXPECT_EQ(zero->sizeNumber()->text(), HarbrixKit::Formatting::bytes(0));
    EXPECT_EQ(accessibleOf(zero.get())->text(QAccessible::Name),
              QStringLiteral("Old caches, ") + HarbrixKit::Formatting::bytes(0) + QStringLiteral(". ") + reason);

    // Without a size, the size part drops out and the name reads "Old caches. <reason>".
    std::unique_ptr<SuggestionCard> none(card(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(none->sizeNumber(), nullptr);
    EXPECT_EQ(accessibleOf(none.get())->text(QAccessible::Name), QStringLiteral("Old caches. ") + reason);
}

TEST(SuggestionCard, TheDetailIsOneLineAndTheReasonWrapsInFull)
{
    // An empty detail string builds no detail text, just as no detail at all would.
    std::unique_ptr<SuggestionCard> empty(card(std::nullopt, QString(), std::nullopt, std::nullopt));
    EXPECT_EQ(empty->detailText(), nullptr);

    const QString longText = QStringLiteral("A long line that says more than any narrow card can hold in one line");
    // The card is placed 240 wide, so the long text cannot fit on one line.
    KitStage stage(Appearance::light, {260, 400});
    auto *narrow = stage.place(new SuggestionCard(QStringLiteral("Old caches"), std::nullopt, longText, longText,
                                                  QStringLiteral("folder"), std::nullopt, std::nullopt, false,
                                                  std::nullopt, [] {}),
                               QRect(0, 0, 240, 300));
    // Both texts are laid out at the detail's width. The detail stays one line ending in an
    // ellipsis, while the reason wraps and, rejoined, loses no words.
    const qreal width = narrow->detailText()->width();
    EXPECT_EQ(narrow->detailText()->lines(width).size(), 1);
    EXPECT_TRUE(narrow->detailText()->lines(width).first().endsWith(QChar(0x2026)));
    EXPECT_GT(narrow->reasonText()->lines(width).size(), 1);
    EXPECT_EQ(narrow->reasonText()->lines(width).join(QLatin1Char(' ')).simplified(), longText);
}

TEST(SuggestionCard, TheButtonComesOnlyWithATitleAndNamesTheCard)
{
    // With no open title there is no button.
    std::unique_ptr<SuggestionCard> without(card(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(without->openButton(), nullptr);
    int opened = 0;
    // Busy text "Measuring" and open title "Review" are given. The button's accessible name
    // becomes "Review, Old caches", and clicking it runs the card's callback.
    SuggestionCard with(QStringLiteral("Old caches"), std::nullopt, reason, std::nullopt, QStringLiteral("folder"),
                        QStringLiteral("Measuring"), QStringLiteral("Review"), false, std::nullopt, [&] { ++opened; });
    ASSERT_NE(with.openButton(), nullptr);
    EXPECT_EQ(with.openButton()->accessibleName(), QStringLiteral("Review, Old caches"));
    EXPECT_EQ(with.busyText()->text(), QStringLiteral("Measuring"));
    with.openButton()->click();
    EXPECT_EQ(opened, 1);
}

} // namespace
