/*
 * Tests the notice card, its drawn check, the empty state and their accessibility. KitStage hosts
 * each widget: it places widgets on a root window, renders that root and switches it to dark,
 * light, offscreen or reduced motion. TestAnimationDriver steps animations by fixed times. Hearing
 * captures spoken announcements. The helpers card and action build notices with a fixed title and
 * optional counting callbacks.
 */
#include "HarbrixUI/windows/NoticeCard.h"

#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/motion/CheckDraw.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/windows/EmptyState.h"

#include "KitStage.h"
#include "TestAnimationDriver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// While it lives, every text passed to Announce::heard is appended to heard. The destructor resets
// the hook so later tests do not write into a destroyed object.
struct Hearing
{
    Hearing() { Announce::heard = [this](const QString &text) { heard.append(text); }; }
    ~Hearing() { Announce::heard = nullptr; }
    QStringList heard;
};

// The callback counts into runs only when a counter is given, so passing none makes a harmless
// action.
NoticeCard::Action action(const QString &title, int *runs = nullptr)
{
    return {title, false, [runs] {
                if (runs)
                    ++*runs;
            }};
}

// Every card has the title "Exported 3 pages", is 320 wide and has no text in the two slots that
// other tests fill with a preview and a detail.
NoticeCard *card(NoticeOutcome outcome, const std::optional<QString> &symbol, QList<NoticeCard::Action> actions = {},
                 const std::optional<NoticeCard::Folder> &folder = std::nullopt)
{
    return new NoticeCard(outcome, symbol, QStringLiteral("Exported 3 pages"), std::nullopt, std::nullopt, folder,
                          actions, 320);
}

TEST(NoticeCard, KeepsTwoActionsAndNoRowWithoutThem)
{
    KitStage stage(Appearance::dark, {600, 400});
    int runs = 0;
    // Three actions are given; only the first two get buttons.
    NoticeCard *three = card(NoticeOutcome::done, QStringLiteral("checkmark"),
                             {action(QStringLiteral("Open"), &runs), action(QStringLiteral("Copy")),
                              action(QStringLiteral("Share"))});
    NoticeCard *none = stage.place(card(NoticeOutcome::done, QStringLiteral("checkmark")), QRect(0, 200, 320, 80));
    ASSERT_EQ(three->actionButtons().size(), 2);
    EXPECT_EQ(three->actionButtons().at(1)->text(), QStringLiteral("Copy"));
    EXPECT_TRUE(none->actionButtons().isEmpty());
    // The row of buttons must add more than 12 px to the card's height.
    EXPECT_GT(three->heightForWidth(320), none->heightForWidth(320) + 12);

    // The card only gets a size and a window once placed, so the click has something to land on.
    stage.place(three, QRect(QPoint(0, 0), QSize(320, three->heightForWidth(320))));
    QTest::mouseClick(three->actionButtons().at(0), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

// A 400-character title and added preview and detail text still cannot widen or narrow the card
// from its given 280.
TEST(NoticeCard, IsExactlyItsWidthWhateverItsText)
{
    NoticeCard wide(NoticeOutcome::failed, std::nullopt, QString(400, QLatin1Char('w')), QStringLiteral("A preview"),
                    QStringLiteral("A detail"), std::nullopt, {}, 280);
    EXPECT_EQ(wide.minimumWidth(), 280);
    EXPECT_EQ(wide.maximumWidth(), 280);
}

TEST(NoticeCard, OutcomesPickTheirSymbols)
{
    // A failed or locked outcome overrides the caller's symbol. A done outcome shows the caller's
    // symbol unchanged. Done with no symbol shows none and draws a CheckDraw instead.
    struct Case { NoticeOutcome outcome; std::optional<QString> symbol; std::optional<QString> shown; };
    const Case cases[] = {
        {NoticeOutcome::done, QStringLiteral("folder"), QStringLiteral("folder")},
        {NoticeOutcome::done, std::nullopt, std::nullopt},
        {NoticeOutcome::failed, QStringLiteral("folder"), QStringLiteral("exclamationmark.triangle.fill")},
        {NoticeOutcome::locked, std::nullopt, QStringLiteral("lock.fill")},
    };
    for (const Case &c : cases) {
        // The card is never placed on a stage, so unique_ptr frees it each pass.
        std::unique_ptr<NoticeCard> notice(card(c.outcome, c.symbol));
        EXPECT_EQ(notice->shownSymbol(), c.shown);
        EXPECT_EQ(notice->findChild<CheckDraw *>() != nullptr, !c.shown.has_value());
    }
}

TEST(NoticeCard, LongTitleAndPreviewAreCutToTwoLines)
{
    const QString long3 = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen "
                                         "fourteen fifteen sixteen seventeen eighteen nineteen twenty");
    NoticeCard notice(NoticeOutcome::done, QStringLiteral("checkmark"), long3, long3, std::nullopt, std::nullopt, {},
                      240);
    // Sizing the card to its height for 240 before showing lays out its texts, so their widths are
    // real when lines() is asked.
    notice.resize(240, notice.heightForWidth(240));
    notice.show();
    const QStringList title = notice.titleText()->lines(notice.titleText()->width());
    const QStringList preview = notice.previewText()->lines(notice.previewText()->width());
    ASSERT_EQ(title.size(), 2);
    ASSERT_EQ(preview.size(), 2);
    // U+2026 is the horizontal ellipsis that marks where the preview was cut.
    EXPECT_TRUE(preview.last().endsWith(QChar(0x2026)));
}

TEST(NoticeCard, FolderButtonSaysWhereItLeads)
{
    KitStage stage(Appearance::light, {600, 300});
    int opened = 0;
    NoticeCard *notice = card(NoticeOutcome::done, QStringLiteral("checkmark"), {},
                              NoticeCard::Folder{QStringLiteral("Exports"), [&opened] { ++opened; }});
    stage.place(notice, QRect(QPoint(0, 0), QSize(320, notice->heightForWidth(320))));
    QAbstractButton *folder = notice->folderButton();
    ASSERT_TRUE(folder);
    // The button shows the bare folder name; its tooltip and its accessible name spell out where
    // it leads.
    EXPECT_EQ(folder->text(), QStringLiteral("Exports"));
    EXPECT_EQ(folder->toolTip(), QStringLiteral("Show Exports in Finder"));
    EXPECT_EQ(accessibleOf(folder)->text(QAccessible::Name), QStringLiteral("Show Exports in Finder"));
    QTest::mouseClick(folder, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(NoticeCard, AnnouncesItsTitleEachTimeItIsShownButNotOffscreen)
{
    Hearing hearing;
    KitStage stage(Appearance::dark, {600, 300});
    NoticeCard *notice = stage.place(card(NoticeOutcome::done, QStringLiteral("checkmark")), QRect(0, 0, 320, 80));
    notice->hide();
    notice->show();
    // One announcement comes from being placed and shown, the second from showing again after the
    // hide.
    EXPECT_EQ(hearing.heard, (QStringList{QStringLiteral("Exported 3 pages"), QStringLiteral("Exported 3 pages")}));

    setOffscreen(&stage.root, true);
    notice->hide();
    notice->show();
    // With the root offscreen, a further hide and show adds nothing.
    EXPECT_EQ(hearing.heard.size(), 2);
}

TEST(NoticeCard, AccentGlowIsStrongerInTheDarkAppearance)
{
    // Just inside the top edge, where the glow starts, the surface shows
    // the window's top colour under the accent at the glow's strength.
    struct Case { Appearance appearance; double strength; };
    // Dark mixes 22% of the accent over the window's top colour; light mixes 14%.
    for (const Case c : {Case{Appearance::dark, 0.22}, Case{Appearance::light, 0.14}}) {
        KitStage stage(c.appearance, {400, 200});
        setOffscreen(&stage.root, true);
        NoticeCard *notice = stage.place(card(NoticeOutcome::locked, std::nullopt), QRect(20, 20, 300, 80));
        const QColor accent = accentOf(notice).top.resolve(c.appearance);
        const QColor expected = mixed(Surface::windowTop().resolve(c.appearance), accent, c.strength);
        // The sampled pixel is 24 px in from the card's left edge and 1 px below its top; each
        // channel may be off by up to 4 for antialiasing and rounding.
        const QColor seen = stage.render().pixelColor(20 + 24, 20 + 1);
        EXPECT_NEAR(seen.red(), expected.red(), 4) << int(c.appearance);
        EXPECT_NEAR(seen.green(), expected.green(), 4) << int(c.appearance);
        EXPECT_NEAR(seen.blue(), expected.blue(), 4) << int(c.appearance);
    }
}

TEST(CheckDraw, DrawsOnceAfterShowingWithASpringOrOnlyFadesUnderReducedMotion)
{
    TestAnimationDriver driver;
    KitStage stage;
    auto *check = stage.place(new CheckDraw(32), QRect(10, 10, 32, 32));
    // Nothing is drawn until the event loop runs after the widget is shown.
    EXPECT_FALSE(check->isDrawn());
    QCoreApplication::processEvents();
    ASSERT_TRUE(check->isDrawn());
    EXPECT_EQ(check->opacity(), 1);
    driver.advance(100);
    // 100 ms in, the scale is 0.6 plus 0.4 of the pop spring's progress at 0.1 s, and the stroke
    // is partway drawn. By 350 ms the stroke is whole.
    EXPECT_NEAR(check->scale(), 0.6 + 0.4 * Motion::pop().progress(0.1), 0.01);
    EXPECT_GT(check->stroke(), 0);
    EXPECT_LT(check->stroke(), 1);
    driver.advance(250);
    EXPECT_EQ(check->stroke(), 1);

    // Reduced motion is set on the root before the second check is placed, so only the new one is
    // affected.
    reduceMotion(&stage.root, true);
    auto *reduced = stage.place(new CheckDraw(32), QRect(50, 10, 32, 32));
    QCoreApplication::processEvents();
    EXPECT_EQ(reduced->scale(), 1);
    EXPECT_EQ(reduced->stroke(), 1);
    // Under reduced motion there is no growth or stroke, only a fade: halfway at 75 ms and
    // complete by 155 ms.
    driver.advance(75);
    EXPECT_NEAR(reduced->opacity(), 0.5, 0.01);
    driver.advance(80);
    EXPECT_EQ(reduced->opacity(), 1);
}

TEST(CheckDraw, OffscreenItIsAStillDiscThatNeverPlays)
{
    KitStage stage;
    setOffscreen(&stage.root, true);
    auto *check = stage.place(new CheckDraw(32), QRect(10, 10, 32, 32));
    QCoreApplication::processEvents();
    EXPECT_FALSE(check->isDrawn());
    const QImage image = stage.render();
    // The pixel near the disc's left edge differs from the centre one, so something is drawn over
    // the disc. The point 4 px below the centre is fully opaque.
    EXPECT_NE(image.pixel(10 + 4, 10 + 16), image.pixel(10 + 16, 10 + 16));
    EXPECT_EQ(qAlpha(image.pixel(26, 30)), 255);
}

TEST(EmptyState, WithoutAnActionItHasNoButtonAndItsLineWrapsWithin340)
{
    KitStage stage(Appearance::light, {800, 600});
    const QString line = QStringLiteral("Nothing was made yet. Paste a web address above, or pick a site from the "
                                        "gallery, and it shows here with its icon and name.");
    auto *bare = new EmptyState(QStringLiteral("globe"), QStringLiteral("No apps yet"), line, std::nullopt, true);
    // Same text as the bare one; only the action differs.
    auto *offer = new EmptyState(QStringLiteral("globe"), QStringLiteral("No apps yet"), line,
                                 EmptyState::Action{QStringLiteral("Browse"), {}}, true);
    stage.place(bare, QRect(0, 0, 800, bare->heightForWidth(800)));
    stage.place(offer, QRect(0, 300, 800, offer->heightForWidth(800)));
    EXPECT_EQ(bare->button(), nullptr);
    ASSERT_NE(offer->button(), nullptr);
    EXPECT_EQ(offer->button()->text(), QStringLiteral("Browse"));
    // The button must add more than 16 px of height.
    EXPECT_GT(offer->sizeHint().height(), bare->sizeHint().height() + 16);

    // Even in an 800-wide area, the line keeps to 340 px and so wraps this sentence onto more than
    // one line.
    EXPECT_LE(bare->lineText()->width(), 340);
    EXPECT_GT(bare->lineText()->lines(bare->lineText()->width()).size(), 1);
    EXPECT_EQ(accessibleOf(bare->titleText())->role(), QAccessible::Heading);
}

TEST(EmptyState, IsACompactColumnCentredInATallArea)
{
    KitStage stage(Appearance::light, {800, 700});
    auto *empty = stage.place(new EmptyState(QStringLiteral("globe"), QStringLiteral("No apps yet"),
                                             QStringLiteral("Make one."), EmptyState::Action{QStringLiteral("Browse"), {}},
                                             true),
                              QRect(0, 0, 800, 700));
    QCoreApplication::processEvents();
    const QRect title = empty->titleText()->geometry();
    const QRect line = empty->lineText()->geometry();
    const QRect button = empty->button()->geometry();
    // Title and line each get exactly their own height for the width they have.
    EXPECT_EQ(title.height(), empty->titleText()->heightForWidth(title.width()));
    EXPECT_EQ(line.height(), empty->lineText()->heightForWidth(line.width()));
    // The gaps are 4 px from title to line and 16 px from line to button.
    EXPECT_EQ(line.top() - title.bottom() - 1, 4);
    EXPECT_EQ(button.top() - line.bottom() - 1, 16);
    // The 8 and 96 are the room the column keeps above its title. Removing them gives the column's
    // top, which must sit as far from the area's top as the button sits from its foot, within 1
    // px.
    const int top = title.top() - 8 - 96;
    EXPECT_NEAR(top, 700 - button.bottom() - 1, 1) << "as much room above as below";
}

} // namespace

namespace {

TEST(Decorations, AreHiddenFromAssistiveTechnologies)
{
    KitStage stage(Appearance::light, {600, 500});
    auto *notice = stage.place(card(NoticeOutcome::done, std::nullopt), QRect(0, 0, 320, 80));
    auto *empty = stage.place(new EmptyState(QStringLiteral("globe"), QStringLiteral("No apps yet"),
                                             QStringLiteral("Make one."), std::nullopt, false),
                              QRect(0, 100, 400, 300));
    int decorations = 0;
    // Every child with the Graphic role counts as a decoration and must report itself invisible to
    // assistive tools.
    for (QWidget *root : {static_cast<QWidget *>(notice), static_cast<QWidget *>(empty)}) {
        for (QWidget *child : root->findChildren<QWidget *>()) {
            QAccessibleInterface *element = accessibleOf(child);
            if (element && element->role() == QAccessible::Graphic) {
                ++decorations;
                EXPECT_TRUE(element->state().invisible) << child->metaObject()->className();
            }
        }
    }
    // The card's icon and its check, and the empty state's illustration.
    EXPECT_EQ(decorations, 3);
}

} // namespace

// The screen under a notice goes on working: once a click puts the focus
// there, the keys go there too, Escape and Return included.
TEST(NoticeCard, AClickElsewhereTakesTheKeysThere)
{
    KitStage stage(Appearance::light, {600, 400});
    auto *field = stage.place(new QLineEdit, QRect(20, 20, 200, 24));
    stage.activate();
    int runs = 0;
    NoticeCard *notice = stage.place(card(NoticeOutcome::failed, std::nullopt, {action(QStringLiteral("OK"), &runs)}),
                                     QRect(20, 100, 320, 120));
    // A newly shown notice puts focus on its first action.
    ASSERT_TRUE(notice->actionButtons().first()->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return})
        QTest::keyClick(stage.root.windowHandle(), key);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_EQ(runs, 0);
}

// Return on the focused folder button shows the folder; it presses no
// action of the notice.
TEST(NoticeCard, ReturnOnTheFolderButtonShowsTheFolder)
{
    KitStage stage(Appearance::light, {600, 400});
    stage.activate();
    int opened = 0;
    int runs = 0;
    NoticeCard *notice = card(NoticeOutcome::done, QStringLiteral("checkmark"), {action(QStringLiteral("OK"), &runs)},
                              NoticeCard::Folder{QStringLiteral("Exports"), [&opened] { ++opened; }});
    stage.place(notice, QRect(QPoint(20, 20), QSize(320, notice->heightForWidth(320))));
    ASSERT_TRUE(notice->actionButtons().first()->hasFocus());
    // Shift+Backtab steps back from the first action to the folder button, so the folder button
    // comes before the actions in tab order.
    QTest::keyClick(stage.root.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(notice->folderButton()->hasFocus());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Qt::Key_Enter is the keypad key, so it is sent with the keypad modifier; each of the two
        // keys must open the folder once.
        QTest::keyClick(stage.root.windowHandle(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(runs, 0);
}
