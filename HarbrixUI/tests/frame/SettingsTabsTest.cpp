/*
 * Tests for the General and About settings tabs and for LinkButton. Each runs on a KitStage whose
 * root carries RecordingCalls in place of system calls such as login items and opening URLs,
 * mostly in both the plain and the glass layout. Tabs build their bodies again after layout or
 * state changes, so the tests call settle() before looking at children. They check layout and
 * shadows, login item states and errors, whether updates are available, the About text, other apps
 * from the kit's catalogue, the report sheet, and links that nothing opens.
 */
#include "HarbrixUI/frame/AboutSettingsTab.h"
#include "HarbrixUI/frame/GeneralSettingsTab.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/frame/Diagnostics.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/frame/LinkButton.h"
#include "HarbrixUI/frame/MenuBarIconCard.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/windows/AppIcon.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "KitStage.h"
#include "RecordingCalls.h"
#include "ShadowCuts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace HarbrixUI;
using HarbrixUI::LoginItem::Status;

namespace {

// Returns the first button with exactly this text that would be visible if root were shown, which
// skips hidden leftovers of a rebuilt tab; null when none matches.
QAbstractButton *buttonNamed(QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

// Lets a rebuilt tab drop its old controls.
void settle()
{
    QCoreApplication::processEvents();
    // Outside an event loop processEvents does not run deleteLater, so this pass destroys the
    // replaced controls and findChildren then sees only the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A tab shown on a stage whose environment carries recording system calls.
struct TabStage
{
    // Gives the stage's root the recording calls and the chosen layout, which a tab placed on it
    // reads, as isGlass shows.
    explicit TabStage(bool glass = false)
        : stage(Appearance::light, {560, 700})
    {
        setMacCalls(&stage.root, recording.calls());
        setSettingsGlass(&stage.root, glass);
    }

    template<typename Tab>
    Tab *show(Tab *tab)
    {
        // The tab is placed at the full stage size, then one event turn lets deferred work run.
        stage.place(tab, QRect(0, 0, 560, 700));
        QCoreApplication::processEvents();
        return tab;
    }

    // Declared before stage, so it is built first and destroyed after the stage and its widgets.
    RecordingCalls recording;
    KitStage stage;
};

// checks must outlive the returned state; each check request adds one to it.
UpdatesState updates(bool configured, bool canCheck, int *checks)
{
    return {configured, canCheck, [checks] { ++*checks; }};
}

TEST(SettingsTab, RawValuesNameTheTabs)
{
    EXPECT_EQ(SettingsTabs::storageKey, std::string("settings.tab"));
    // Raw values are lowercase and must match exactly: a capitalised name, an empty string or an
    // unknown tab give nullopt.
    const QList<std::pair<QString, std::optional<SettingsTab>>> cases = {
        {"general", SettingsTab::general}, {"about", SettingsTab::about}, {"General", std::nullopt},
        {"", std::nullopt}, {"privacy", std::nullopt}};
    for (const auto &[raw, tab] : cases) {
        EXPECT_EQ(SettingsTabs::fromRawValue(raw), tab) << raw.toStdString();
        if (tab) {
            EXPECT_EQ(SettingsTabs::rawValue(*tab), raw);
        }
    }
    EXPECT_EQ(SettingsTabs::title(SettingsTab::general), QStringLiteral("General"));
    EXPECT_EQ(SettingsTabs::title(SettingsTab::about), QStringLiteral("About"));
}

TEST(GeneralSettingsTab, LaidOutWithRoomItsCardsCastTheirShadowsWhole)
{
    // The tab in a window's margins, in both layouts, with the app's own card
    // first; laid out plainly and with room its cards stay where they are.
    for (const bool glass : {false, true}) {
        // faces[0] holds the card bodies laid out plainly, faces[1] those laid out with room.
        QList<QRect> faces[2];
        for (const bool room : {false, true}) {
            TabStage stage(glass);
            auto *frame = stage.stage.place(new QWidget, QRect(0, 0, 560, 700));
            auto *column = new QVBoxLayout(frame);
            column->setContentsMargins(24, 24, 24, 24);
            int checks = 0;
            auto *tab = new GeneralSettingsTab(updates(true, true, &checks), glass,
                                               new MenuBarIconCard(QStringLiteral("Tarvock"), true));
            // addWithRoom adds the tab with extra margin for the card shadows.
            if (room)
                addWithRoom(column, tab, cardShadowRoom());
            else
                column->addWidget(tab);
            // The tab builds its body anew once it knows its layout; the
            // body then lays out on the next turn.
            settle();
            QCoreApplication::processEvents();
            // Body rectangles in frame coordinates, so that the two layouts can be compared.
            for (const SettingsCard *card : frame->findChildren<SettingsCard *>())
                faces[room].append(QRect(card->body()->mapTo(frame, QPoint()), card->body()->size()));
            // With room no card's shadow is clipped; shadowCuts lists any that are.
            if (room)
                EXPECT_EQ(shadowCuts(&stage.stage.root).join(QStringLiteral("; ")).toStdString(), "") << glass;
        }
        // The glass layout splits General into three cards, the plain one uses a single card.
        EXPECT_EQ(faces[0].size(), glass ? 3 : 1);
        EXPECT_EQ(faces[0], faces[1]) << glass;
    }
}

TEST(GeneralSettingsTab, WithoutTheLoginItemTheStatusIsNeverRead)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        int checks = 0;
        auto *extra = new QWidget;
        extra->setFixedHeight(40);
        // The second argument is false, so there is no login item row and its status is never
        // read.
        auto *tab = stage.show(new GeneralSettingsTab(updates(true, true, &checks), false, extra));
        EXPECT_EQ(stage.recording.statusReads, 0);
        EXPECT_EQ(tab->loginSwitch(), nullptr);
        ASSERT_NE(tab->checkButton(), nullptr);
        EXPECT_TRUE(extra->isVisible());
        // The app's content comes first.
        EXPECT_LT(extra->mapTo(tab, QPoint()).y(), tab->checkButton()->mapTo(tab, QPoint()).y());
        QTest::mouseClick(tab->checkButton(), Qt::LeftButton);
        EXPECT_EQ(checks, 1) << glass;
    }
}

TEST(GeneralSettingsTab, UpdatesFollowTheDriver)
{
    TabStage stage;
    int checks = 0;
    // Updates are not configured and cannot be checked: the button is shown but disabled.
    auto *tab = stage.show(new GeneralSettingsTab(updates(false, false, &checks), true, nullptr));
    EXPECT_TRUE(buttonNamed(tab, QStringLiteral("Check for Updates")));
    EXPECT_FALSE(tab->checkButton()->isEnabled());
    QList<RowTitle *> titles = tab->findChildren<RowTitle *>();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last()->detail(), QStringLiteral("Updates aren't set up in this build yet."));

    // setUpdates rebuilds the body; settle drops the old controls before the search.
    tab->setUpdates(updates(true, true, &checks));
    settle();
    EXPECT_TRUE(tab->checkButton()->isEnabled());
    titles = tab->findChildren<RowTitle *>();
    EXPECT_EQ(titles.last()->detail(), QStringLiteral("Checks once a day and asks before installing."));
}

TEST(GeneralSettingsTab, NeedsApprovalShowsTheSwitchOnAndTheWayToApprove)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        // The recorded system reports the login item as waiting for approval.
        stage.recording.status = Status::needsApproval;
        int checks = 0;
        auto *tab = stage.show(new GeneralSettingsTab(updates(true, true, &checks), true, nullptr));
        EXPECT_EQ(tab->isGlass(), glass);
        // The status is read exactly once while the tab is built.
        EXPECT_EQ(stage.recording.statusReads, 1);
        ASSERT_NE(tab->loginSwitch(), nullptr);
        EXPECT_TRUE(tab->loginSwitch()->isChecked());
        // Only the glass layout uses SettingsSwitch for the login item.
        EXPECT_EQ(tab->loginSwitch()->inherits("HarbrixUI::SettingsSwitch"), glass);
        ASSERT_NE(tab->openLoginItemsButton(), nullptr);
        EXPECT_EQ(tab->openLoginItemsButton()->text(), QStringLiteral("Open Login Items & Extensions"));
        QTest::mouseClick(tab->openLoginItemsButton(), Qt::LeftButton);
        EXPECT_EQ(stage.recording.loginItemsOpened, 1);
        EXPECT_EQ(tab->loginError(), std::nullopt);

        // A desktop without autostart settings: the tab says so where the switch is.
        stage.recording.loginItemsOpen = false;
        // loginItemsOpen is now false, so this open fails and the error line is shown.
        QTest::mouseClick(tab->openLoginItemsButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(stage.recording.loginItemsOpened, 2);
        const QString line = QStringLiteral("Couldn't open Login Items & Extensions. Nothing on this computer is "
                                            "set up to show them.");
        EXPECT_EQ(tab->loginError(), line) << glass;
        QStringList shown;
        // The glass layout puts the error in the switch row's detail; the plain one shows it in
        // DangerIconLabels.
        if (glass) {
            shown.append(qobject_cast<SettingsSwitch *>(tab->loginSwitch())->rowTitle()->detail().value_or(""));
        } else {
            for (const DangerIconLabel *label : tab->findChildren<DangerIconLabel *>())
                shown.append(label->title());
        }
        EXPECT_TRUE(shown.contains(line)) << glass << " " << shown.join(u'|').toStdString();
        ASSERT_NE(tab->openLoginItemsButton(), nullptr) << "the way to approve stays";
    }
}

TEST(GeneralSettingsTab, RefusedChangeShowsTheFailureAndWhatTheSystemSays)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        // The recording refuses login changes; the switch starts off.
        stage.recording.refuseLogin = true;
        int checks = 0;
        auto *tab = stage.show(new GeneralSettingsTab(updates(true, true, &checks), true, nullptr));
        EXPECT_FALSE(tab->loginSwitch()->isChecked());
        // There is no approval button while the item is simply off.
        EXPECT_EQ(tab->openLoginItemsButton(), nullptr);

        // The click asks for on; the refusal leaves it off and shows the failure text.
        QTest::mouseClick(tab->loginSwitch(), Qt::LeftButton);
        settle();
        EXPECT_EQ(stage.recording.loginChanges, QList<bool>{true});
        EXPECT_EQ(tab->loginError(), HarbrixKit::Copy::Settings::loginFailed());
        EXPECT_EQ(tab->loginStatus(), Status::off);
        EXPECT_FALSE(tab->loginSwitch()->isChecked());
        const QString shown = glass ? qobject_cast<SettingsSwitch *>(tab->loginSwitch())->rowTitle()->detail().value_or("")
                                    : tab->findChild<DangerIconLabel *>()->title();
        EXPECT_EQ(shown, QStringLiteral("Couldn't change this. Try again from System Settings > Login Items & Extensions."));

        stage.recording.refuseLogin = false;
        QTest::mouseClick(tab->loginSwitch(), Qt::LeftButton);
        settle();
        EXPECT_EQ(tab->loginError(), std::nullopt);
        EXPECT_EQ(tab->loginStatus(), Status::on);
        EXPECT_TRUE(tab->loginSwitch()->isChecked());
        // Success removes the error label entirely.
        EXPECT_EQ(tab->findChild<DangerIconLabel *>(), nullptr);
    }
}

TEST(GeneralSettingsTab, PlainFormGivesWrappedLinesTheirHeight)
{
    // A narrow 400-wide stage, so that the approval text wraps.
    KitStage stage(Appearance::light, {400, 600});
    RecordingCalls recording;
    recording.status = Status::needsApproval;
    setMacCalls(&stage.root, recording.calls());
    int checks = 0;
    auto *tab = stage.place(new GeneralSettingsTab(updates(true, true, &checks), true, nullptr), QRect(0, 0, 400, 600));
    settle();
    auto *approval = tab->findChild<DangerIconLabel *>();
    ASSERT_NE(approval, nullptr);
    // The wrapped text needs more than its one-line size hint, and the label gets at least that
    // height.
    EXPECT_GT(approval->heightForWidth(approval->width()), approval->sizeHint().height());
    EXPECT_GE(approval->height(), approval->heightForWidth(approval->width()));
    // The button stays beside the text, inside the tab.
    const QRect button(tab->openLoginItemsButton()->mapTo(tab, QPoint()), tab->openLoginItemsButton()->size());
    EXPECT_TRUE(tab->rect().contains(button));
    // The button's left edge lies to the right of the label's last column.
    EXPECT_GT(button.left(), approval->mapTo(tab, QPoint()).x() + approval->width() - 1);
}

// Builds the owner config info: display name, box name and catalogue address are always set, while
// support and site add the support address and the site link.
HarbrixKit::OwnerConfig aboutConfig(bool support, bool site)
{
    HarbrixKit::OwnerConfig config;
    config.info.insert(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Tarvock"));
    config.info.insert(QStringLiteral("HXBoxName"), QStringLiteral("BrimCask"));
    config.info.insert(QStringLiteral("HXBrimCaskURL"), QStringLiteral("https://brimcask.example/"));
    if (support)
        config.info.insert(QStringLiteral("HXSupportEmail"), QStringLiteral("help@quelmerid.example"));
    if (site)
        config.info.insert(QStringLiteral("HXSiteURL"), QStringLiteral("https://tarvock.example/"));
    return config;
}

// The app's own id, which the list of other apps must leave out.
const QString ownId = QStringLiteral("com.quelmerid.harbrix.tarvock");

TEST(AboutSettingsTab, ShowsTheAppTheMakerAndSupport)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(true, true), {}, false);
        auto *tab = stage.show(new AboutSettingsTab(context, QStringLiteral("Turns a website into a small Mac app."),
                                                    std::nullopt, false, {}));
        EXPECT_EQ(tab->isGlass(), glass);
        const QStringList texts = tab->shownTexts();
        // The version line is "Version ", then the app version, then the build in parentheses.
        const QString version = QStringLiteral("Version ") + AppContext::appVersion() + QStringLiteral(" (")
                                + AppContext::appBuild() + u')';
        for (const QString &expected :
             {QStringLiteral("Tarvock"), version, QStringLiteral("Turns a website into a small Mac app."),
              HarbrixKit::Copy::Settings::privacy(context.product()), QStringLiteral("Quelmerid Ltd"),
              QStringLiteral("Tarvock on the web"), QStringLiteral("Send a report")}) {
            EXPECT_TRUE(texts.contains(expected)) << glass << " " << expected.toStdString();
        }
        EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Questions? Write to help@quelmerid.example.")));
        EXPECT_FALSE(texts.join(u'\n').contains(QStringLiteral("Other apps in")));
        QAbstractButton *site = buttonNamed(tab, QStringLiteral("Tarvock on the web"));
        ASSERT_NE(site, nullptr);
        QTest::mouseClick(site, Qt::LeftButton);
        EXPECT_EQ(stage.recording.opened, QList<QUrl>{QUrl(QStringLiteral("https://tarvock.example/"))});
        // A successful open shows no tooltip.
        EXPECT_FALSE(QToolTip::isVisible());
    }
}

// A link the desktop does not open says so beside itself, and aloud.
TEST(LinkButton, ALinkNothingOpensSaysSoWhereItWasClicked)
{
    // For web links the message names the host and path, for mail links only the address, without
    // its query.
    const struct
    {
        const char *address;
        QString said;
    } cases[] = {
        {"https://tarvock.example/", QStringLiteral("Couldn't open tarvock.example. Nothing on this computer is set up "
                                                    "to open it.")},
        {"https://brimcask.example/apps/tarvock",
         QStringLiteral("Couldn't open brimcask.example/apps/tarvock. Nothing on this computer is set up to open it.")},
        {"mailto:help@quelmerid.example?subject=Tarvock%20support",
         QStringLiteral("Couldn't open help@quelmerid.example. Nothing on this computer is set up to open it.")},
    };
    for (const auto &c : cases) {
        TabStage stage;
        // Every open fails in this test.
        stage.recording.refuseOpen = true;
        QStringList heard;
        Announce::heard = [&heard](const QString &text) { heard.append(text); };
        // Clears the hook at the end of each case, so it never points at a destroyed list.
        const auto forget = qScopeGuard([] { Announce::heard = nullptr; });
        auto *link = stage.stage.place(new LinkButton(QStringLiteral("Link"), QUrl(QLatin1String(c.address)),
                                                      Font::body13()),
                                       QRect(20, 20, 200, 24));
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(stage.recording.opened, QList<QUrl>{QUrl(QLatin1String(c.address))});
        // The tooltip may appear after the click returns, so this waits up to 2 s.
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000)) << c.address;
        EXPECT_EQ(QToolTip::text().toStdString(), c.said.toStdString());
        // The spoken text is said once and matches the tooltip.
        EXPECT_EQ(heard.join(u'|').toStdString(), c.said.toStdString());
        QToolTip::hideText();
    }
}

TEST(AboutSettingsTab, UnsetAddressesRemoveWhatNeedsThem)
{
    TabStage stage;
    const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(false, false), {}, false);
    // No support address and no site, but a privacy text of its own.
    auto *tab = stage.show(new AboutSettingsTab(context, QStringLiteral("About"), QStringLiteral("Own privacy."),
                                                false, {}));
    const QString texts = tab->shownTexts().join(u'\n');
    // Without a support address there is no report button.
    EXPECT_EQ(tab->reportButton(), nullptr);
    EXPECT_FALSE(texts.contains(QStringLiteral("Questions?")));
    EXPECT_FALSE(texts.contains(QStringLiteral("on the web")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Quelmerid Ltd")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Own privacy.")));
}

TEST(AboutSettingsTab, OtherAppsLeaveThisOneOut)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        // Without a list on a server the copy in the kit's resources is used.
        const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(false, false), {}, false);
        // The fourth argument asks for other apps.
        auto *tab = new AboutSettingsTab(context, QStringLiteral("About"), std::nullopt, true, {});
        // The spy is attached before the tab is shown, because the signal may already fire while
        // it is being shown.
        QSignalSpy loaded(tab, &AboutSettingsTab::otherAppsLoaded);
        stage.show(tab);
        // The kit's copy may arrive while the tab is still being shown.
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
        settle();
        // The list of other apps must never include the app's own id.
        const QList<HarbrixKit::BoxCatalog::App> others = tab->otherApps();
        ASSERT_FALSE(others.isEmpty());
        const QStringList texts = tab->shownTexts();
        EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Other apps in BrimCask")));
        EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Get them all in BrimCask")));
        for (const HarbrixKit::BoxCatalog::App &app : others) {
            EXPECT_NE(app.id, ownId);
            EXPECT_TRUE(texts.join(u'\n').contains(app.name)) << app.name.toStdString();
        }
        // The glass card gives the box its own Download row; the plain column links its title.
        EXPECT_EQ(texts.count(QStringLiteral("Download")), others.size() + (glass ? 1 : 0)) << glass;
    }
}

TEST(AboutSettingsTab, WithoutOtherAppsNothingIsLoaded)
{
    TabStage stage;
    const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(false, false), {}, false);
    auto *tab = new AboutSettingsTab(context, QStringLiteral("About"), std::nullopt, false, {});
    QSignalSpy loaded(tab, &AboutSettingsTab::otherAppsLoaded);
    stage.show(tab);
    // 300 ms of silence is taken to mean that nothing was loaded.
    EXPECT_FALSE(loaded.wait(300));
    EXPECT_TRUE(tab->otherApps().isEmpty());
}

TEST(AboutSettingsTab, SendReportShowsTheReportWithTheAppsFields)
{
    TabStage stage;
    const AppContext context(QStringLiteral("com.example.about.report"), HarbrixKit::AccentPair::tarvock(),
                             aboutConfig(true, false), {}, false);
    // The last argument supplies extra facts for the report, here one fact named Apps with the
    // value 3.
    auto *tab = stage.show(new AboutSettingsTab(context, QStringLiteral("About"), std::nullopt, false, [] {
        return QList<HarbrixKit::DiagnosticReport::Fact>{{QStringLiteral("Apps"), QStringLiteral("3")}};
    }));
    ASSERT_NE(tab->reportButton(), nullptr);
    EXPECT_EQ(tab->report(), std::nullopt);
    QTest::mouseClick(tab->reportButton(), Qt::LeftButton);
    ASSERT_NE(tab->reportSheet(), nullptr);
    ASSERT_TRUE(tab->report());
    // Each fact appears on its own "name: value" line.
    EXPECT_TRUE(tab->report()->contains(QStringLiteral("\nApps: 3\n")));
    EXPECT_EQ(tab->reportSheet()->text(), *tab->report());
    EXPECT_TRUE(tab->reportSheet()->isVisible());
    // Rejecting the sheet clears the report.
    tab->reportSheet()->reject();
    EXPECT_EQ(tab->report(), std::nullopt);
}

TEST(AboutSettingsTab, PlainColumnIsCentredAndNarrow)
{
    TabStage stage;
    const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(true, true), {}, false);
    // A long description, so that its block has to wrap.
    auto *tab = stage.show(new AboutSettingsTab(
        context, QStringLiteral("Turns a website into a small Mac app of its own, with its own window and logins."),
        std::nullopt, false, {}));
    settle();
    const QList<TextBlock *> blocks = tab->findChildren<TextBlock *>();
    ASSERT_GE(blocks.size(), 5);
    for (const TextBlock *block : blocks) {
        // Hidden blocks are skipped.
        if (!block->isVisibleTo(tab))
            continue;
        const QRect shown(block->mapTo(tab, QPoint()), block->size());
        // Visible blocks are at most 380 wide, centred within 2 px, and tall enough for their
        // wrapped text.
        EXPECT_LE(shown.width(), 380) << block->text().toStdString();
        EXPECT_NEAR(shown.center().x(), tab->width() / 2, 2) << block->text().toStdString();
        EXPECT_GE(block->height(), block->heightForWidth(block->width())) << block->text().toStdString();
    }
}

TEST(AboutSettingsTab, IconShowsOnlyWhenTheAppHasOneAndStaysSilent)
{
    for (const bool glass : {false, true}) {
        TabStage stage(glass);
        const AppContext context(ownId, HarbrixKit::AccentPair::tarvock(), aboutConfig(false, false), {}, false);
        auto *plain = stage.show(new AboutSettingsTab(context, QStringLiteral("About"), std::nullopt, false, {}));
        // No window icon is set, so there is no AppIcon.
        EXPECT_EQ(plain->findChild<AppIcon *>(), nullptr);

        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkGreen);
        // The window icon is set only while the second tab is built and is cleared right after,
        // yet that tab keeps its icon.
        QGuiApplication::setWindowIcon(QIcon(pixmap));
        auto *withIcon = stage.show(new AboutSettingsTab(context, QStringLiteral("About"), std::nullopt, false, {}));
        QGuiApplication::setWindowIcon(QIcon());
        settle();
        const AppIcon *icon = withIcon->findChild<AppIcon *>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width(), glass ? 88 : 96);
        QAccessibleInterface *element = accessibleOf(const_cast<AppIcon *>(icon));
        ASSERT_NE(element, nullptr);
        // The icon is marked invisible to accessibility.
        EXPECT_TRUE(element->state().invisible);
    }
}

} // namespace
