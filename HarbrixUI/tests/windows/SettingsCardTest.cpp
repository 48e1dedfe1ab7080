/*
 * Tests the settings card, its rows, row titles, the switch row and the glass flag. cardOf fills a
 * card with plain titled rows. lay places a widget at (10, 10) at its height for the given width,
 * then runs the event loop so layouts settle before geometry is read. The checks cover the
 * hairlines between rows, spacing around the title, padding and centring inside a row, how title
 * and detail change height and accessible name, and how a switch row takes clicks.
 */
#include "HarbrixUI/windows/SettingsCard.h"

#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SectionLabel.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "KitStage.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

SettingsCard *cardOf(int rows, const std::optional<QString> &title = std::nullopt)
{
    auto *card = new SettingsCard(title);
    for (int i = 0; i < rows; ++i)
        card->addRow(new SettingsRow(QStringLiteral("Row %1").arg(i), std::nullopt));
    return card;
}

// Without processing events, child layouts may not have run and geometry reads would be stale.
void lay(KitStage &stage, QWidget *widget, int width = 360)
{
    stage.place(widget, QRect(10, 10, width, widget->heightForWidth(width)));
    QCoreApplication::processEvents();
}

TEST(SettingsCard, HairlinesStandOnlyBetweenRows)
{
    struct Case { int rows; qsizetype lines; };
    // One row has no hairline; three rows have two, one between each pair.
    for (const Case c : {Case{1, 0}, Case{3, 2}}) {
        KitStage stage;
        SettingsCard *card = cardOf(c.rows);
        lay(stage, card);
        const QList<QRectF> lines = card->hairlines();
        ASSERT_EQ(lines.size(), c.lines) << c.rows;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].height(), 1);
            EXPECT_EQ(lines[i].left(), 16);
            EXPECT_EQ(lines[i].right(), card->body()->width() - 16);
            // Between the rows, touching neither.
            EXPECT_EQ(lines[i].top(), card->rows()[i]->geometry().bottom() + 1);
            // A QRectF of height 1 ends at top + 1, so the line fills the single pixel row between
            // the two rows. For example, a row ending at y 43 gives a line from 44 to 45, and the
            // next row starts at 45.
            EXPECT_EQ(lines[i].bottom(), card->rows()[i + 1]->geometry().top());
        }
    }
}

TEST(SettingsCard, AGlowAtARowsTrailingEdgeIsNotCut)
{
    // The same card with its switch off and on: the glow of the switch that
    // is on shows in the card's padding beside the switch.
    QImage images[2];
    QRect track;
    for (const bool on : {false, true}) {
        KitStage stage(Appearance::dark, {400, 120});
        auto *card = new SettingsCard(std::nullopt);
        auto *row = new SettingsSwitch(QStringLiteral("Open at login"), std::nullopt, on);
        card->addRow(row);
        lay(stage, card);
        track = row->glowSwitch()->geometry().translated(row->mapTo(&stage.root, QPoint()));
        images[on] = stage.render();

        // The row keeps its place in the padding and takes no clicks there.
        EXPECT_EQ(track.right() + 1 + 16, stage.root.width() - 30);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        EXPECT_EQ(row->isChecked(), on);
    }
    const QPoint beside(track.right() + 4, track.center().y() + 2);
    EXPECT_NE(images[0].pixel(beside), images[1].pixel(beside));
}

TEST(SettingsCard, AHiddenRowLeavesNoGapAndNoLine)
{
    KitStage stage;
    SettingsCard *three = cardOf(3);
    SettingsCard *two = cardOf(2);
    three->rows()[1]->hide();
    lay(stage, three);
    lay(stage, two);
    EXPECT_EQ(three->hairlines().size(), 1);
    EXPECT_EQ(three->body()->height(), two->body()->height());
    // With the middle row hidden, row 2 starts 2 px below row 0's last pixel: one pixel of
    // hairline, then the row.
    EXPECT_EQ(three->rows()[2]->geometry().top(), three->rows()[0]->geometry().bottom() + 2);

    three->rows()[1]->show();
    lay(stage, three);
    EXPECT_EQ(three->hairlines().size(), 2);
}

TEST(SettingsCard, TitleSitsAboveTheCardAndNoTitleReservesNothing)
{
    KitStage stage;
    SettingsCard *titled = cardOf(1, QStringLiteral("Window"));
    SettingsCard *bare = cardOf(1);
    lay(stage, titled);
    lay(stage, bare);
    ASSERT_TRUE(titled->titleLabel());
    // The given title is shown in capitals, 4 px in from the left, with 8 px between it and the
    // card's body.
    EXPECT_EQ(titled->titleLabel()->shownText(), QStringLiteral("WINDOW"));
    EXPECT_EQ(titled->titleLabel()->x(), 4);
    EXPECT_EQ(titled->body()->y(), titled->titleLabel()->geometry().bottom() + 1 + 8);
    EXPECT_EQ(bare->titleLabel(), nullptr);
    EXPECT_EQ(bare->body()->y(), 0);
}

TEST(SettingsRow, PadsItsTextAndCentresItsControlAgainstIt)
{
    KitStage stage(Appearance::light, {500, 400});
    auto *button = new PillButton(QStringLiteral("Choose…"));
    const QString detail = QStringLiteral("Where the made app lives on this computer, and where it looks for its "
                                          "icon and its settings when it starts.");
    auto *row = new SettingsRow(QStringLiteral("Location"), detail, button);
    lay(stage, row, 300);
    const QRect text = row->rowTitle()->geometry();
    // The row's text keeps 12 px above and below. At width 300, its detail wraps past three
    // caption lines.
    EXPECT_EQ(text.top(), 12);
    EXPECT_EQ(row->height() - text.bottom() - 1, 12);
    EXPECT_GT(text.height(), 3 * QFontMetricsF(Font::captionText()).lineSpacing());
    // The button is centred on the text within 1 px and sits flush with the row's right edge.
    EXPECT_NEAR(button->geometry().center().y(), text.center().y(), 1);
    EXPECT_EQ(button->geometry().right(), row->width() - 1);
}

TEST(RowTitle, EmptyDetailTakesNoLineButAnEmptyTitleDoes)
{
    // One title line is the title font's line spacing rounded up.
    const int titleLine = int(std::ceil(QFontMetricsF(Font::title13()).lineSpacing()));
    // An empty detail takes no line, but an empty title still takes one; with neither given, the
    // height is 0.
    EXPECT_EQ(RowTitle(QStringLiteral("Zoom"), QString()).heightForWidth(200), titleLine);
    EXPECT_EQ(RowTitle(QStringLiteral("Zoom"), std::nullopt).heightForWidth(200), titleLine);
    EXPECT_EQ(RowTitle(QString(), std::nullopt).heightForWidth(200), titleLine);
    EXPECT_EQ(RowTitle(std::nullopt, std::nullopt).heightForWidth(200), 0);
}

TEST(RowTitle, ReadsTitleAndDetailAsOneElement)
{
    RowTitle title(QStringLiteral("Zoom"), QStringLiteral("How large pages show"));
    QAccessibleInterface *element = accessibleOf(&title);
    // Title and detail read as one name joined by ", ", with no child elements.
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Zoom, How large pages show"));
    EXPECT_EQ(element->childCount(), 0);
}

TEST(RowTitle, ANewDetailChangesItsHeightAndWords)
{
    RowTitle title(QStringLiteral("Use passkeys"), std::nullopt);
    const int bare = title.heightForWidth(200);
    title.setDetail(QStringLiteral("Private apps don't use passkeys."));
    EXPECT_GT(title.heightForWidth(200), bare);
    EXPECT_EQ(accessibleOf(&title)->text(QAccessible::Name),
              QStringLiteral("Use passkeys, Private apps don't use passkeys."));
    // Clearing the detail brings back the height it had before.
    title.setDetail(std::nullopt);
    EXPECT_EQ(title.heightForWidth(200), bare);
}

TEST(SettingsSwitch, AClickAnywhereFlipsItAndItReadsAsOneSwitch)
{
    KitStage stage;
    auto *row = new SettingsSwitch(QStringLiteral("Open at login"), QStringLiteral("Starts with the desktop"), false);
    lay(stage, row);
    QSignalSpy toggled(row, &QAbstractButton::toggled);
    // A click on the text side at x 10 flips the row and its switch together; a click on the
    // switch flips both back.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2));
    EXPECT_TRUE(row->isChecked());
    EXPECT_TRUE(row->glowSwitch()->isChecked());
    const QPoint onSwitch = row->glowSwitch()->geometry().center();
    QTest::mouseClick(row, Qt::LeftButton, {}, onSwitch);
    EXPECT_FALSE(row->isChecked());
    EXPECT_FALSE(row->glowSwitch()->isChecked());
    EXPECT_EQ(toggled.size(), 2);

    QAccessibleInterface *element = accessibleOf(row);
    EXPECT_EQ(element->role(), QAccessible::CheckBox);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Open at login, Starts with the desktop"));
    // After the two clicks it is off again, so it reads "Off".
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Off"));
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(row->glowSwitch()->geometry().right(), row->width() - 1);
    // The switch is 38 x 22 and flush with the row's right edge.
    EXPECT_EQ(row->glowSwitch()->size(), QSize(38, 22));
}

TEST(SettingsGlass, IsFalseUnlessSetAndReachesDescendants)
{
    QWidget root;
    auto *child = new QWidget(&root);
    EXPECT_FALSE(isSettingsGlass(child));
    // Set only on the root, the flag is seen by its child.
    setSettingsGlass(&root, true);
    EXPECT_TRUE(isSettingsGlass(child));
}

} // namespace
