/*
 * Tests the options screen by driving its widgets with a TarvockModel built over a temporary apps
 * folder. The checks cover what each control writes into the model's draft and what the controls
 * show for the draft's state. The fixture's platform hooks record every opened URL and every
 * open-panel request, and hand back answers the test scripts through `desktopRefuses` and
 * `answer`. A test first makes a draft with `edit()` or `startNew()`, then hosts a view with
 * `show()`, then reads the draft back through `spec()`. The table-driven tests build their own
 * folders or models where the shared one would not do.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/ShortcutField.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/tests/RecordingHotKeys.h"
#include "HarbrixUI/tests/ShadowCuts.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "Platform/LaunchAgent.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/ClaimSwitch.h"
#include "Tarvock/windows/CodeField.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/LinkOptions.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/MakeProblem.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/PageOptions.h"
#include "Tarvock/windows/PasskeySwitch.h"
#include "Tarvock/windows/ShortcutOptions.h"
#include "Tarvock/windows/WindowOptions.h"

#include "MadeAppsFolder.h"
#include "TabCycle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using HarbrixKit::Shortcut;
using SiteAppCore::AppSpec;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// Fixture shared by the tests below. The construction order matters: `calls` must hold its hooks
// before the model takes it, because the model is given `calls` at construction.
class OptionsTest : public ::testing::Test
{
protected:
    // The hooks capture `this`, so they read `desktopRefuses` and `answer` at call time, not at
    // construction. A test can therefore change either one between clicks.
    OptionsTest()
    {
        calls.open = [this](const QUrl &url) {
            opened.append(url);
            // Each request is recorded even when it is refused. That is why a refused open still
            // adds to `opened`.
            return !desktopRefuses;
        };
        calls.openPanel = [this](const HarbrixUI::OpenAsk &ask) {
            asks.append(ask);
            // An empty `answer` stands for a cancelled panel.
            return answer;
        };
        SiteAppCore::AppBuilder builder = place.builder();
        // The builder gets a Codesign signer before the model copies it, so apps made in these
        // tests go through signing.
        builder.signer = std::make_shared<SiteAppCore::Codesign>();
        model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
    }

    // Opens the editor on a made app with these settings, made from template `shell`.
    void edit(const AppSpec &spec, const QString &shell = shippedShell())
    {
        // Each call adds another app to the same folder. Callers that edit several specs in one
        // test must give each a distinct id.
        place.addSpec(apps, spec, shell);
        model->reload();
        // Finds the app by id rather than by position, because earlier calls may have left other
        // apps in the folder.
        for (const SiteAppCore::MadeApp &app : model->apps()) {
            if (app.spec.id == spec.id)
                model->beginEditing(app);
        }
        // Guards against an id that matched no made app, which would leave the model without an
        // editing target.
        ASSERT_TRUE(model->editing().has_value());
    }

    // Edits the default Mail app made from the shipped template.
    void edit() { edit(mail()); }

    // A new-app draft: a duplicate of a made app.
    void startNew()
    {
        // The duplicate becomes the draft of a new app. `model->apps().first()` is the Mail app
        // only when the folder held no app before this call.
        place.addSpec(apps, mail());
        model->reload();
        model->duplicate(model->apps().first());
    }

    // Fixed settings shared by most tests. Its id is reused, so only one of these may be added per
    // folder.
    static AppSpec mail()
    {
        return AppSpec(QStringLiteral("mail-a1b2c3"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.com/inbox"));
    }

    // `widget` in a shown, active window of the main window's size.
    template<typename Widget>
    Widget *show(Widget *widget)
    {
        // Replacing `stage` destroys the previous stage and, through Qt parent ownership, any
        // widget shown earlier. At most one shown view lives at a time.
        stage = std::make_unique<QWidget>();
        // Hooks and accent are set on the stage so the child widget finds them when it looks them
        // up through its parents.
        HarbrixUI::setMacCalls(stage.get(), calls);
        HarbrixUI::setAccent(stage.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        // Reparenting hands ownership of `widget` to the stage.
        widget->setParent(stage.get());
        widget->setGeometry(QRect(QPoint(), MainView::contentSize()));
        stage->resize(MainView::contentSize());
        stage->show();
        stage->activateWindow();
        // Keyboard tests depend on the window being active. A failure here is reported, but the
        // widget is returned anyway.
        EXPECT_TRUE(QTest::qWaitForWindowActive(stage.get()));
        return widget;
    }

    // The draft under edit, which the option controls write to. It is separate from
    // `model->editing()`, which holds the made app as saved.
    const AppSpec &spec() const { return model->draft()->spec; }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    QList<QUrl> opened;
    // When set, the open hook returns false, so the model sees the open as failed.
    bool desktopRefuses = false; // nothing opens what calls.open is handed
    QList<HarbrixUI::OpenAsk> asks;
    QList<QUrl> answer;
    std::unique_ptr<TarvockModel> model;
    std::unique_ptr<QWidget> stage;
};

// Returns -1 when no chip carries `label`.
int chipOf(const HarbrixUI::ChipPicker *picker, const QString &label)
{
    return int(picker->labels().indexOf(label));
}

// Clicks the chip the user would click. This fails the calling helper when the label is missing,
// rather than clicking a wrong chip.
void choose(HarbrixUI::ChipPicker *picker, const QString &label)
{
    const int index = chipOf(picker, label);
    ASSERT_GE(index, 0) << label.toStdString();
    QTest::mouseClick(picker->chip(index), Qt::LeftButton);
}

// Whether `toggle` draws its knob at full strength, as a switch that can be
// turned does, rather than faded.
bool drawsAsEnabled(const HarbrixUI::GlowSwitch *toggle)
{
    // Renders the whole window rather than the switch alone, so the switch is drawn with its real
    // surroundings and opacity.
    QWidget *window = toggle->window();
    QImage picture(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&picture);
    const QRectF track = toggle->track();
    // The knob's centre travels from half a height inside the left end to half a height inside the
    // right end. For a 40×20 track, travel is 20, so a fully-on knob sits at left + 10 + 20 = left
    // + 30.
    const qreal travel = track.width() - track.height();
    const QPointF knob(track.left() + track.height() / 2 + travel * toggle->onAmount(), track.center().y());
    // Only an exactly white pixel counts as full strength. Any fade blends the knob with the track
    // and fails the comparison.
    return picture.pixel(toggle->mapTo(window, knob.toPoint())) == qRgb(255, 255, 255);
}

// Replaces the field's whole text, then presses Return so the field commits it.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST_F(OptionsTest, SettingsCardsCastTheirShadowsWhole)
{
    // The option tabs and the form, each on the light backdrop whose cards
    // cast a shadow.
    edit();
    // Each tab gets a fresh Backdrop and view. Every tab is checked on its own light backdrop with
    // nothing else drawn.
    for (const OptionsTab tab : allOptionsTabs()) {
        model->setOptionsTab(tab);
        HarbrixUI::Backdrop screen;
        HarbrixUI::setAppearance(&screen, HarbrixUI::Appearance::light);
        screen.resize(MainView::contentSize());
        // Parented to `screen`, so the view is destroyed with the backdrop at the end of each
        // pass.
        auto *view = new OptionsView(model.get(), [] { return true; }, &screen);
        view->resize(screen.size());
        screen.show();
        // Lets layout and painting settle before the shadows are measured.
        QApplication::processEvents();
        // An empty joined string means no shadow was cut. The tab's number is printed so a failure
        // names its tab.
        EXPECT_EQ(shadowCuts(&screen).join(QStringLiteral("; ")).toStdString(), "") << int(tab);
    }
    HarbrixUI::Backdrop screen;
    HarbrixUI::setAppearance(&screen, HarbrixUI::Appearance::light);
    screen.resize(MainView::contentSize());
    // The edit form is checked the same way, on its own backdrop.
    auto *form = new EditView(model.get(), &screen);
    form->resize(screen.size());
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(shadowCuts(&screen).join(QStringLiteral("; ")).toStdString(), "");
}

TEST_F(OptionsTest, WidthAndHeightShowOnlyForACustomSize)
{
    edit();
    auto *tab = show(new WindowOptions(model.get(), true));
    const HarbrixUI::ChipPicker *sizes = tab->sizePicker();
    // The shipped Mail spec reads as the medium preset, so the custom-only rows start hidden.
    EXPECT_EQ(sizes->selectedIndex(), chipOf(sizes, Words::sizeMedium()));
    EXPECT_FALSE(tab->widthRow()->isVisible());
    EXPECT_FALSE(tab->heightRow()->isVisible());

    choose(tab->sizePicker(), Words::customSize());
    EXPECT_EQ(sizes->selectedIndex(), chipOf(sizes, Words::customSize()));
    ASSERT_TRUE(tab->widthRow()->isVisible());
    EXPECT_TRUE(tab->heightRow()->isVisible());
    // Switching to Custom keeps the numbers the draft already had, 1200 by 800, rather than
    // resetting them.
    EXPECT_EQ(tab->widthStepper()->value(), 1200) << "the current numbers";
    EXPECT_EQ(tab->heightStepper()->value(), 800);
    EXPECT_EQ(spec().width, 1200);

    choose(tab->sizePicker(), Words::sizeLarge());
    // Choosing Large writes that preset's 1440 by 900 into the draft and hides the custom rows
    // again.
    EXPECT_EQ(spec().width, 1440);
    EXPECT_EQ(spec().height, 900);
    EXPECT_FALSE(tab->widthRow()->isVisible());
    // The made app still holds 1200, because edits stay in the draft until saved.
    EXPECT_EQ(model->editing()->spec.width, 1200) << "nothing reaches the made app before saving";
}

TEST_F(OptionsTest, SizeSteppersStayInTheirRangesAndStepByTen)
{
    AppSpec odd = mail();
    // 1000 by 701 matches no preset, so the picker starts on Custom and the steppers are shown.
    odd.width = 1000;
    odd.height = 701;
    edit(odd);
    auto *tab = show(new WindowOptions(model.get(), true));
    ASSERT_TRUE(tab->widthRow()->isVisible()) << "a size of no preset reads Custom";
    ASSERT_NE(tab->widthStepper()->numberField(), nullptr) << "typed entry";

    typeInto(tab->widthStepper()->numberField(), QStringLiteral("5000"));
    // A typed 5000 is clamped to the 4000 maximum.
    EXPECT_EQ(spec().width, 4000);
    typeInto(tab->heightStepper()->numberField(), QStringLiteral("100"));
    // A typed 100 is raised to the 240 minimum.
    EXPECT_EQ(spec().height, 240);
    QTest::mouseClick(tab->heightStepper(), Qt::LeftButton, {}, tab->heightStepper()->plusRect().center().toPoint());
    // Plus adds 10 from 240 to 250. It does not snap to a multiple of ten.
    EXPECT_EQ(spec().height, 250);
    QTest::mouseClick(tab->widthStepper(), Qt::LeftButton, {}, tab->widthStepper()->plusRect().center().toPoint());
    // At the 4000 maximum, plus leaves the width unchanged.
    EXPECT_EQ(spec().width, 4000);
    QTest::mouseClick(tab->widthStepper(), Qt::LeftButton, {}, tab->widthStepper()->minusRect().center().toPoint());
    EXPECT_EQ(spec().width, 3990);
    // The stepper shows the draft's new value as well as writing it.
    EXPECT_EQ(tab->widthStepper()->value(), 3990);
}

TEST_F(OptionsTest, ZoomStepsByTenFromFiftyToTwoHundredAndIsNotTyped)
{
    AppSpec zoomed = mail();
    // A zoom of 1.9 shows as 190%, since the stepper works in whole percent of the factor.
    zoomed.zoom = 1.9;
    edit(zoomed);
    auto *tab = show(new PageOptions(model.get()));
    HarbrixUI::GlassStepper *zoom = tab->zoomStepper();
    // The zoom stepper has no typed entry, so its number field is null.
    EXPECT_EQ(zoom->numberField(), nullptr);
    EXPECT_EQ(zoom->shownText(), QStringLiteral("190%"));
    zoom->stepUp();
    // 190% plus one step of 10 gives 200%, the top of the range, so stepping up is then refused.
    EXPECT_DOUBLE_EQ(spec().zoom, 2.0);
    EXPECT_FALSE(zoom->canStepUp());
    // Writing through the model, not the stepper, shows that the stepper follows the draft.
    model->writeZoomPercent(50);
    EXPECT_EQ(zoom->value(), 50);
    EXPECT_FALSE(zoom->canStepDown());
    zoom->stepUp();
    // From the 50% floor one step up gives 60%, stored as a factor of 0.6.
    EXPECT_DOUBLE_EQ(spec().zoom, 0.6);
}

TEST_F(OptionsTest, ShowsUpAsReadsTheAgentAndEditsACustomOne)
{
    struct Case
    {
        const char *name;
        QString agent;
        QString chip;
    };
    QString nearlyChrome = SiteAppCore::ShellConfig::chromeAgent();
    // Changing only the last character keeps the text almost the Chrome agent. The picker must
    // compare whole strings to fall back to Custom.
    nearlyChrome[nearlyChrome.size() - 1] = u'!';
    // Custom agents share the Custom label with the window size, so `customSize()` names the chip
    // here too.
    const Case cases[] = {
        {"empty", QString(), Words::agentSafari()},
        {"chrome", SiteAppCore::ShellConfig::chromeAgent(), Words::agentChrome()},
        {"iphone", SiteAppCore::ShellConfig::iPhoneAgent(), Words::agentIPhone()},
        {"one character off", nearlyChrome, Words::customSize()},
    };
    for (const Case &c : cases) {
        AppSpec agent = mail();
        // Spaces are dropped from the case name to form a distinct id per case, because every case
        // adds its app to the same folder.
        agent.id = QString::fromLatin1(c.name).remove(u' ') + QStringLiteral("-a1b2c3");
        agent.userAgent = c.agent;
        edit(agent);
        // Each `show` replaces the previous case's tab, destroying it.
        auto *tab = show(new PageOptions(model.get()));
        EXPECT_EQ(tab->agentPicker()->selectedIndex(), chipOf(tab->agentPicker(), c.chip)) << c.name;
        const bool custom = c.chip == Words::customSize();
        EXPECT_EQ(tab->agentField()->isVisible(), custom) << c.name;
        if (custom) {
            EXPECT_EQ(tab->agentField()->text(), c.agent) << c.name;
        }
    }

    // The draft here is the last case's app, whose agent is custom.
    auto *tab = show(new PageOptions(model.get()));
    choose(tab->agentPicker(), Words::agentChrome());
    choose(tab->agentPicker(), Words::agentSafari());
    // Choosing Safari clears the agent rather than storing a string.
    EXPECT_EQ(spec().userAgent, QString());
    choose(tab->agentPicker(), Words::agentChrome());
    choose(tab->agentPicker(), Words::customSize());
    ASSERT_TRUE(tab->agentField()->isVisible());
    // Moving from Chrome to Custom seeds the field with the Chrome agent, so the user edits from
    // it instead of an empty box.
    EXPECT_EQ(tab->agentField()->text(), SiteAppCore::ShellConfig::chromeAgent()) << "kept for editing";
    tab->agentField()->editor()->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is appended.
    tab->agentField()->editor()->end(false);
    QTest::keyClicks(tab->agentField()->editor(), QStringLiteral(" Extra"));
    EXPECT_EQ(spec().userAgent, SiteAppCore::ShellConfig::chromeAgent() + QStringLiteral(" Extra"));
    // Editing the text keeps the picker on Custom, since the agent no longer matches a preset.
    EXPECT_EQ(tab->agentPicker()->selectedIndex(), chipOf(tab->agentPicker(), Words::customSize()));
}

TEST_F(OptionsTest, CodeBoxesShowTheirPromptOnlyWhileEmptyAndKeepReturn)
{
    edit();
    auto *tab = show(new PageOptions(model.get()));
    CodeField *css = tab->cssField();
    // The prompt shows while the box is empty. The accessible name carries the same label for
    // assistive technology.
    EXPECT_TRUE(css->showsPrompt());
    EXPECT_EQ(css->editor()->accessibleName(), Words::yourCSS());
    css->editor()->setFocus();
    QTest::keyClicks(css->editor(), QStringLiteral("a"));
    EXPECT_FALSE(css->showsPrompt());
    // Return inserts a newline in the box, giving "a\nb" rather than committing or submitting.
    QTest::keyClick(css->editor(), Qt::Key_Return);
    QTest::keyClicks(css->editor(), QStringLiteral("b"));
    EXPECT_EQ(spec().css, QStringLiteral("a\nb"));
    // Typing CSS leaves the script untouched, because each box writes only its own field.
    EXPECT_EQ(spec().script, QString());
    // QTest sends key events straight to the editor, so the script box needs no focus here.
    QTest::keyClicks(tab->scriptField()->editor(), QStringLiteral("go()"));
    EXPECT_EQ(spec().script, QStringLiteral("go()"));
}

TEST_F(OptionsTest, TheCodeBoxesEditMenuIsDarkOnADarkWindow)
{
    // The menu a right click opens in the box.
    edit();
    auto *tab = show(new PageOptions(model.get()));
    // The appearance is set on the stage after the tab is built, so the menu must take the dark
    // look from its window when it opens.
    HarbrixUI::setAppearance(stage.get(), HarbrixUI::Appearance::dark);
    QWidget *area = tab->cssField()->editor()->viewport();
    // Sends a mouse-reason context menu event at (5, 5) in the viewport, as a right click there
    // would.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area, &click);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QImage drawn = menu->grab().toImage();
    // Samples a pixel 4 px in from the menu's right edge at mid height, clear of any item text. A
    // gray level under 100 counts as dark.
    EXPECT_LT(qGray(drawn.pixel(drawn.width() - 4, drawn.height() / 2)), 100);
    // Closes the popup so it does not outlive the test.
    menu->close();
}

TEST(PasskeySwitch, ReadsOnOnlyWhileUsable)
{
    struct Case
    {
        const char *name;
        bool ready;
        bool isPrivate;
        std::optional<bool> offer;
        bool on;
        bool enabled;
        QString detail;
    };
    // The switch is usable only when ready and not private. While usable, it reads on unless the
    // offer is explicitly false, so an unset offer reads on. Privacy outranks unreadiness in the
    // note, as "private and not ready" shows.
    const Case cases[] = {
        {"ready, never set", true, false, std::nullopt, true, true, Words::usePasskeysNote()},
        {"ready, turned off", true, false, false, false, true, Words::usePasskeysNote()},
        {"ready, turned on", true, false, true, true, true, Words::usePasskeysNote()},
        {"private", true, true, true, false, false, Words::passkeysPrivate()},
        {"private and not ready", false, true, std::nullopt, false, false, Words::passkeysPrivate()},
        {"not ready", false, false, true, false, false, Words::passkeysUnavailable()},
    };
    for (const Case &c : cases) {
        PasskeySwitch view(c.offer, c.isPrivate, c.ready);
        view.show();
        EXPECT_EQ(view.row()->isChecked(), c.on) << c.name;
        EXPECT_EQ(view.row()->isEnabled(), c.enabled) << c.name;
        // The drawing must match the enabled state, not only the widget flag.
        EXPECT_EQ(drawsAsEnabled(view.row()->glowSwitch()), c.enabled) << c.name;
        EXPECT_EQ(view.row()->rowTitle()->detail(), c.detail) << c.name;
        // The title stays the same in every case. Only the detail line changes.
        EXPECT_EQ(view.row()->rowTitle()->title(), Words::usePasskeys());
    }
}

TEST_F(OptionsTest, ThePasskeySwitchStoresTheOfferAndFollowsPrivacy)
{
    edit();
    // The `true` argument makes passkeys usable in this tab. The `false` case below shows them
    // unavailable.
    auto *tab = show(new WindowOptions(model.get(), true));
    HarbrixUI::SettingsSwitch *passkeys = tab->passkeys()->row();
    ASSERT_TRUE(passkeys->isChecked());
    QTest::mouseClick(passkeys, Qt::LeftButton);
    // Turning the switch off stores an explicit false rather than clearing the offer.
    EXPECT_EQ(spec().offerPasskeys, std::optional(false));
    QTest::mouseClick(passkeys, Qt::LeftButton);
    EXPECT_EQ(spec().offerPasskeys, std::optional(true));

    // The privacy switch is looked up by its AppSpec member.
    QTest::mouseClick(tab->switchFor(&AppSpec::privateMode), Qt::LeftButton);
    EXPECT_TRUE(spec().privateMode);
    EXPECT_FALSE(passkeys->isChecked());
    EXPECT_FALSE(passkeys->isEnabled());
    EXPECT_EQ(passkeys->rowTitle()->detail(), Words::passkeysPrivate());
    // Private mode changes only what the switch shows. The draft still holds the offer that was
    // chosen.
    EXPECT_EQ(spec().offerPasskeys, std::optional(true)) << "the stored offer stays";

    QTest::mouseClick(tab->switchFor(&AppSpec::privateMode), Qt::LeftButton);
    // Leaving private mode shows the kept offer again and enables the switch.
    EXPECT_TRUE(passkeys->isChecked());
    EXPECT_TRUE(passkeys->isEnabled());
    EXPECT_EQ(passkeys->rowTitle()->detail(), Words::usePasskeysNote());
}

TEST_F(OptionsTest, WindowSwitchesEditTheirSettings)
{
    edit();
    auto *tab = show(new WindowOptions(model.get(), false));
    // With passkeys not ready, the row is disabled and says why.
    EXPECT_FALSE(tab->passkeys()->row()->isEnabled());
    EXPECT_EQ(tab->passkeys()->row()->rowTitle()->detail(), Words::passkeysUnavailable());
    // Each member is paired with the value the shipped Mail spec gives it. Clicking must flip
    // exactly that member of the draft.
    const std::pair<bool AppSpec::*, bool> keys[] = {
        {&AppSpec::hideTitleBar, false},     {&AppSpec::navigationButtons, false}, {&AppSpec::showUnreadCount, true},
        {&AppSpec::rememberLastPage, true}, {&AppSpec::privateMode, false},       {&AppSpec::fillPasswords, true},
    };
    for (const auto &[key, initial] : keys) {
        HarbrixUI::SettingsSwitch *row = tab->switchFor(key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isChecked(), initial);
        QTest::mouseClick(row, Qt::LeftButton);
        // Reads the member through a pointer-to-member, so one loop covers every switch.
        EXPECT_EQ(spec().*key, !initial);
    }
}

TEST_F(OptionsTest, PasskeysAreReadyOnlyWithTheAgentRegistered)
{
    // This test changes the real registration of the passkey launch agent on the machine running
    // it.
    Platform::LaunchAgent agent = PasskeyAgent::launchAgent();
    ASSERT_TRUE(agent.path().endsWith(u'/' + PasskeyAgent::agentPlistName()));
    const bool wasRegistered = agent.status() == Platform::LaunchAgent::Status::enabled;
    // With the agent unregistered, passkeys are never ready, whatever the entitlement.
    agent.unregisterAgent();
    EXPECT_FALSE(passkeysReady());
    ASSERT_TRUE(agent.registerAgent());
    // Once the agent is registered, readiness depends only on the browser passkey entitlement.
    EXPECT_EQ(passkeysReady(), PasskeyAgent::hasBrowserPasskeyEntitlement());
    // Restores the machine to its earlier state only when the agent was not registered before. A
    // previously registered agent stays registered.
    if (!wasRegistered)
        agent.unregisterAgent();
}

TEST_F(OptionsTest, TheClaimRowFollowsTheClaimStatus)
{
    struct Case
    {
        const char *name;
        QString address;
        QString shell;
        bool claiming;
        bool otherHolds;
        bool shown;
        bool enabled;
        QString note;
    };
    // "6" and "1" are template names handed to `addSpec`, a current one and an old one.
    const QString home = QStringLiteral("https://mail.example.com/inbox");
    const QString six = QStringLiteral("6");
    const QString old = QStringLiteral("1");
    // The switch is enabled when nothing stands in the way, or when the app already claims, so a
    // claim can still be turned off. Only an ftp address hides the row entirely.
    const Case cases[] = {
        {"nothing to claim", QStringLiteral("ftp://mail.example.com"), six, false, false, false, false, {}},
        {"old template, off", home, old, false, false, true, false, Words::updateAppFirst()},
        {"old template, on", home, old, true, false, true, true, Words::updateAppFirst()},
        {"held, off", home, six, false, true, true, false, Words::linksHeldBy(QStringLiteral("Post"))},
        {"held, on", home, six, true, true, true, true, Words::linksHeldBy(QStringLiteral("Post"))},
        {"no router", home, six, false, false, true, true, Words::needsRouter()},
    };
    for (const Case &c : cases) {
        // Each case gets its own folder and model, so apps from one case cannot hold another
        // case's links.
        MadeAppsFolder fresh;
        const QString folder = fresh.path(QStringLiteral("Apps"));
        AppSpec own(QStringLiteral("mail-a1b2c3"), QStringLiteral("Mail"), c.address);
        own.claimLinks = c.claiming;
        fresh.addSpec(folder, own, c.shell);
        if (c.otherHolds) {
            // Another app whose host is the www form of the same domain, and which claims, counts
            // as holding the links.
            AppSpec other(QStringLiteral("post-a1b2c3"), QStringLiteral("Post"), QStringLiteral("https://www.mail.example.com"));
            other.claimLinks = true;
            fresh.addSpec(folder, other, six);
        }
        TarvockModel claims(fresh.builder(), folder, loopbackLookup(), calls, std::nullopt, fresh.defaults);
        claims.reload();
        // Picks the edited app by id, because the folder's listing order is not fixed.
        claims.beginEditing(claims.apps().at(0).spec.id == own.id ? claims.apps().at(0) : claims.apps().at(1));
        auto *tab = show(new LinkOptions(&claims));
        ClaimSwitch *row = tab->claimSwitch();
        EXPECT_EQ(row->isVisible(), c.shown) << c.name;
        if (!c.shown)
            continue;
        // The title names the host without its path, "mail.example.com".
        EXPECT_EQ(row->row()->rowTitle()->title(), QStringLiteral("Open mail.example.com links here")) << c.name;
        EXPECT_EQ(row->row()->rowTitle()->detail(), c.note) << c.name;
        EXPECT_EQ(row->glowSwitch()->isChecked(), c.claiming) << c.name;
        EXPECT_EQ(row->glowSwitch()->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(drawsAsEnabled(row->glowSwitch()), c.enabled) << c.name;
        // With no router site named by the build, no button is offered next to the note.
        EXPECT_EQ(row->actionButton(), nullptr) << c.name << ": this build names no site for the router";
        if (c.enabled) {
            QTest::mouseClick(row->glowSwitch(), Qt::LeftButton);
            // Clicking writes the flipped claim into this case's own model.
            EXPECT_EQ(claims.draft()->spec.claimLinks, !c.claiming) << c.name;
        }
        // Destroys the tab while `claims`, the model it was built on, still exists.
        stage.reset();
    }
}

// A new app takes the template the application ships, which honours link
// claims: what stands in the way is the router, and the switch takes Tab and
// Space as it shows it would.
TEST_F(OptionsTest, ANewAppsClaimWaitsOnlyForTheRouter)
{
    // A new app's draft comes from the shipped template, so neither the old-template nor the
    // held-by notes apply.
    startNew();
    auto *tab = show(new LinkOptions(model.get()));
    ClaimSwitch *row = tab->claimSwitch();
    ASSERT_TRUE(row->isVisible());
    EXPECT_EQ(row->row()->rowTitle()->detail(), Words::needsRouter());
    EXPECT_TRUE(drawsAsEnabled(row->glowSwitch()));

    // Focus starts in the kept-sites field so that one Tab must reach the switch.
    tab->keptField()->editor()->setFocus();
    // Keys go to the window handle, so Qt's own focus chain handles Tab as it would for a real key
    // press.
    QTest::keyClick(stage->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row->glowSwitch());
    // Space toggles the focused switch, which writes the claim to the draft.
    QTest::keyClick(stage->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(spec().claimLinks);
    EXPECT_TRUE(row->glowSwitch()->isChecked());
}

TEST_F(OptionsTest, ARouterThatIsNotTheDefaultBrowserGetsItsButton)
{
    QTemporaryDir home;
    // HOME is pointed at a temporary folder only while the router status is read, so the model
    // finds the fake router app there. HOME is restored right after.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // A minimal bundle description: the router's bundle id, and a link-claims version of 1.
    writeFile(home.filePath(QStringLiteral("Applications/Veerwin.app/Contents/Info.plist")),
              Platform::PropertyList::toXml(QVariantMap{{QStringLiteral("CFBundleIdentifier"), TarvockModel::veerwinBundleID()},
                                                        {QStringLiteral("VeerwinLinkClaims"), qint64(1)}}));
    model->refreshVeerwinStatus();
    qputenv("HOME", realHome);
    ASSERT_EQ(model->veerwin().version, std::optional<qint64>(1));

    // Template "6" is used so that only the router, not the template, stands in the way.
    edit(mail(), QStringLiteral("6"));
    model->setScreen(TarvockModel::Screen::options);
    model->setOptionsTab(OptionsTab::links);
    // The full options view is used because the problem line belongs to it, not to the tab.
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    auto *tab = qobject_cast<LinkOptions *>(view->tabContent());
    ASSERT_NE(tab, nullptr);
    ClaimSwitch *row = tab->claimSwitch();
    EXPECT_EQ(row->row()->rowTitle()->detail(), Words::routerNotDefault());
    ASSERT_NE(row->actionButton(), nullptr);
    EXPECT_EQ(row->actionButton()->text(), Words::openRouter());
    QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    // The button asks the desktop to open the router's settings address through the open hook.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("veerwin://settings"))});
    EXPECT_TRUE(row->glowSwitch()->isEnabled());
    // A successful open leaves the problem line hidden.
    EXPECT_FALSE(view->problem()->isVisible());

    // Nothing on the desktop opens the router's address: the form's problem line says so.
    desktopRefuses = true;
    QTest::mouseClick(row->actionButton(), Qt::LeftButton);
    // The refused request is still recorded, which makes two in all.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(view->problem()->isVisible());
    EXPECT_EQ(view->problem()->label()->title(),
              QStringLiteral("Open Veerwin didn't work. Nothing on this computer is set up to open it."));
}

TEST_F(OptionsTest, KeptSitesKeepTheTextAsTypedAndOpeningTheTabChangesNothing)
{
    AppSpec kept = mail();
    kept.keptSites = {QStringLiteral("login.example.com"), QStringLiteral("cdn.example.com")};
    edit(kept);
    // The spy is attached before the tab is built, so any draft change from filling the field
    // would be counted.
    QSignalSpy changes(model.get(), &TarvockModel::draftChanged);
    auto *tab = show(new LinkOptions(model.get()));
    // The stored list is shown joined by a comma and a space.
    EXPECT_EQ(tab->keptField()->text(), QStringLiteral("login.example.com, cdn.example.com"));
    EXPECT_EQ(changes.count(), 0) << "showing the sites is no edit";

    tab->keptField()->editor()->setFocus();
    tab->keptField()->editor()->selectAll();
    QTest::keyClicks(tab->keptField()->editor(), QStringLiteral("a.example,  b.example c.example,"));
    // The field keeps the text exactly as typed, double spaces and trailing comma included.
    EXPECT_EQ(tab->keptField()->text(), QStringLiteral("a.example,  b.example c.example,"));
    // The draft splits on commas and whitespace and drops empty pieces, giving three sites from
    // the typed line.
    EXPECT_EQ(spec().keptSites,
              (QStringList{QStringLiteral("a.example"), QStringLiteral("b.example"), QStringLiteral("c.example")}));
    QTest::mouseClick(tab->allLinksSwitch(), Qt::LeftButton);
    EXPECT_TRUE(spec().allLinksInside);
}

TEST_F(OptionsTest, ChooseFolderSetsTheDownloadsFolderFromThePanelsOwnPlace)
{
    edit();
    auto *tab = show(new LinkOptions(model.get()));
    const QString chosen = place.path(QStringLiteral("Saved Files"));
    QDir().mkpath(chosen);
    // The panel hook will answer with this folder as the chosen place.
    answer = {QUrl::fromLocalFile(chosen)};
    QTest::mouseClick(tab->chooseButton(), Qt::LeftButton);
    ASSERT_EQ(asks.size(), 1);
    // The panel is asked for folders and given no starting place.
    EXPECT_TRUE(asks.first().folders);
    EXPECT_EQ(asks.first().start, std::nullopt) << "not at the current downloads folder";
    EXPECT_EQ(spec().downloadsFolder, chosen);
    // The row's detail shows only the folder's last path component.
    EXPECT_EQ(tab->downloadsRow()->rowTitle()->detail(), QStringLiteral("Saved Files"));

    answer.clear();
    QTest::mouseClick(tab->chooseButton(), Qt::LeftButton);
    // An empty answer stands for a cancelled panel, and the folder already chosen stays.
    EXPECT_EQ(spec().downloadsFolder, chosen) << "a cancelled panel changes nothing";
}

TEST_F(OptionsTest, TheShortcutFieldRecordsIntoTheDraft)
{
    // Created before the model and view, so the recording field's holding and registering of hot
    // keys is observed through it.
    RecordingHotKeys hotKeys;
    edit();
    model->setScreen(TarvockModel::Screen::options);
    model->setOptionsTab(OptionsTab::shortcut);
    // A view whose callback returns false.
    auto *view = show(new OptionsView(model.get(), [] { return false; }));
    auto *tab = qobject_cast<ShortcutOptions *>(view->tabContent());
    ASSERT_NE(tab, nullptr);
    HarbrixUI::ShortcutField *field = tab->shortcutField();
    EXPECT_FALSE(field->clashes());

    // A first click starts recording.
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->isRecording());
    QTest::keyClick(field, Qt::Key_K);
    // A key without Control, Option or Command is refused, and the label asks for a modifier.
    EXPECT_EQ(field->labelText(), QStringLiteral("Add Control, Option or Command"));
    EXPECT_EQ(model->readShortcut(), std::nullopt) << "a refused key stores nothing";
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    // The expected shortcut in the model's own form: key code 40 with the control and option
    // modifiers.
    const Shortcut controlOptionK{40, Shortcut::Modifiers({Shortcut::Modifiers::control, Shortcut::Modifiers::option})};
    EXPECT_EQ(model->readShortcut(), controlOptionK);
    // The draft keeps the modifiers as Carbon flags. The check is that the two flags for the held
    // keys are ORed together.
    EXPECT_EQ(spec().shortcut->carbonModifiers, 0x1000u | 0x800u);
    EXPECT_EQ(field->shortcut(), controlOptionK);

    QTest::mouseClick(field, Qt::LeftButton);
    // Escape while recording cancels the recording. It neither leaves the options screen nor
    // changes the stored shortcut.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(model->screen(), TarvockModel::Screen::options) << "Escape ends the recording, not the screen";
    EXPECT_EQ(model->readShortcut(), controlOptionK);
    QTest::mouseClick(field, Qt::LeftButton);
    // Backspace while recording clears the shortcut from the draft.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(spec().shortcut, std::nullopt);

    // Clicked as the window system delivers a click, through the window:
    // the first click starts recording, the second stops it and gives the
    // hot keys back.
    QWidget *window = field->window();
    const QPoint centre = field->mapTo(window, field->rect().center());
    // Clicks at the field's centre through the window handle, so Qt routes the click as it would a
    // real one.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(field->isRecording());
    // While recording, the hot keys are held, so the app's existing shortcuts do not fire during
    // key presses.
    EXPECT_TRUE(hotKeys.isHeld());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(field->isRecording());
    EXPECT_FALSE(hotKeys.isHeld());
    // Stopping releases the hot keys and registers them again.
    EXPECT_TRUE(hotKeys.registered());
}

TEST_F(OptionsTest, StartHiddenShowsOnlyForAppsInTheMenuBar)
{
    edit();
    auto *tab = show(new ShortcutOptions(model.get()));
    EXPECT_FALSE(tab->startHiddenSwitch()->isVisible());
    // Setting through the spec binding changes the draft, and the tab must update without being
    // rebuilt.
    model->specBinding(&AppSpec::livesIn).set(AppSpec::Home::menuBar);
    ASSERT_TRUE(tab->startHiddenSwitch()->isVisible());
    QTest::mouseClick(tab->startHiddenSwitch(), Qt::LeftButton);
    EXPECT_TRUE(spec().startHidden);
    QTest::mouseClick(tab->alwaysOnTopSwitch(), Qt::LeftButton);
    EXPECT_TRUE(spec().alwaysOnTop);
}

TEST_F(OptionsTest, TheTabChipsFollowTheModelAndTheTabSurvivesLeaving)
{
    edit();
    model->setScreen(TarvockModel::Screen::options);
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    // The four tabs in picker order: Window, Page, Links, Shortcut.
    EXPECT_EQ(view->tabPicker()->labels(),
              (QStringList{Words::windowTab(), Words::pageTab(), Words::linksTab(), Words::shortcut()}));
    EXPECT_NE(qobject_cast<WindowOptions *>(view->tabContent()), nullptr);
    EXPECT_EQ(view->nameLine()->text(), QStringLiteral("Mail"));
    // The address line drops the scheme.
    EXPECT_EQ(view->addressLine()->text(), QStringLiteral("mail.example.com/inbox"));

    choose(view->tabPicker(), Words::linksTab());
    // Choosing a chip writes the tab into the model, and the view swaps its content to match.
    EXPECT_EQ(model->optionsTab(), OptionsTab::links);
    EXPECT_NE(qobject_cast<LinkOptions *>(view->tabContent()), nullptr);
    // Destroys the view. The chosen tab lives in the model, not in the view.
    stage.reset();

    auto *again = show(new OptionsView(model.get(), [] { return true; }));
    EXPECT_NE(qobject_cast<LinkOptions *>(again->tabContent()), nullptr);
    // A new view opens on the model's tab, Links, which is the third chip, so index 2.
    EXPECT_EQ(again->tabPicker()->selectedIndex(), 2);
    model->setOptionsTab(OptionsTab::page);
    // Changing the tab in the model swaps the shown view's content as well.
    EXPECT_NE(qobject_cast<PageOptions *>(again->tabContent()), nullptr);
}

TEST_F(OptionsTest, BackAndThePrimaryButtonMatchTheForm)
{
    struct Case
    {
        const char *name;
        bool editing;
        TarvockModel::Screen back;
        QString primary;
        bool windowNote;
    };
    const Case cases[] = {
        {"new app", false, TarvockModel::Screen::newApp, Words::makeApp(), false},
        {"edited app", true, TarvockModel::Screen::edit, Words::saveChanges(), true},
    };
    for (const Case &c : cases) {
        // Each case is run twice, once by Escape and once by the Back button, which must lead to
        // the same screen.
        for (const bool byKey : {false, true}) {
            // Every pass starts with a fresh model over the same folder.
            model = std::make_unique<TarvockModel>(place.builder(), apps, loopbackLookup(), calls, std::nullopt,
                                                   place.defaults);
            if (c.editing)
                edit();
            else
                startNew();
            model->setScreen(TarvockModel::Screen::options);
            auto *view = show(new OptionsView(model.get(), [] { return true; }));
            EXPECT_EQ(view->primaryButton()->text(), c.primary) << c.name;
            auto *window = qobject_cast<WindowOptions *>(view->tabContent());
            ASSERT_NE(window, nullptr);
            // The window note shows only when editing a made app.
            EXPECT_EQ(window->note()->isVisible(), c.windowNote) << c.name;
            if (byKey)
                QTest::keyClick(view, Qt::Key_Escape);
            else
                QTest::mouseClick(view->backButton(), Qt::LeftButton);
            EXPECT_EQ(model->screen(), c.back) << c.name << (byKey ? " by Escape" : " by click");
            // The view goes first, since it refers to the model. Then the model goes, and the
            // folder is emptied so the next pass starts with no apps.
            stage.reset();
            model.reset();
            QDir(apps).removeRecursively();
        }
    }
}

TEST_F(OptionsTest, TheSaveNoteShowsWhileASaveBuildsAgain)
{
    edit();
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    EXPECT_FALSE(view->saveNote()->isVisible());
    // Renaming a made app shows the note that saving will build the app again.
    model->nameEdited(QStringLiteral("Post"));
    EXPECT_TRUE(view->saveNote()->isVisible());
    // A name of only spaces counts as blank, and the primary button is disabled.
    model->nameEdited(QStringLiteral(" "));
    EXPECT_FALSE(view->primaryButton()->isEnabled()) << "a blank name cannot be made";
}

TEST_F(OptionsTest, ReturnMakesTheAppWithItsOptionsButNotFromATextBox)
{
    startNew();
    model->nameEdited(QStringLiteral("Letters"));
    model->setScreen(TarvockModel::Screen::options);
    // Opens on the page tab so the CSS box and zoom stepper are in reach.
    model->setOptionsTab(OptionsTab::page);
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    auto *page = qobject_cast<PageOptions *>(view->tabContent());
    ASSERT_NE(page, nullptr);
    // One step from the default zoom, which the made app should then carry as 1.1.
    page->zoomStepper()->stepUp();
    page->cssField()->editor()->setFocus();
    QTest::keyClick(page->cssField()->editor(), Qt::Key_Return);
    EXPECT_FALSE(model->making()) << "Return in the CSS box is a new line";
    // Return in the CSS box only adds a newline.
    EXPECT_EQ(spec().css, QStringLiteral("\n"));

    view->setFocus();
    // Return on the view itself makes the app.
    QTest::keyClick(view, Qt::Key_Return);
    // Waits up to 20 s until making ends and a second app, besides the original, appears.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->making() && model->apps().size() == 2; }, 20000));
    EXPECT_EQ(model->makeProblem(), std::nullopt);
    const auto made = std::find_if(model->apps().cbegin(), model->apps().cend(),
                                   [](const SiteAppCore::MadeApp &app) { return app.spec.name == u"Letters"; });
    ASSERT_NE(made, model->apps().cend());
    EXPECT_DOUBLE_EQ(made->spec.zoom, 1.1);
    EXPECT_EQ(made->spec.css, QStringLiteral("\n"));
}

// Return typed in a one-line field of the options, whose own Return does
// nothing, makes the app with what was typed there.
TEST_F(OptionsTest, ReturnInAOneLineFieldMakesTheAppWithWhatWasTyped)
{
    struct Case
    {
        const char *name;
        OptionsTab tab;
        // Returns the field to type into. For some cases this first picks the chip that reveals
        // the field.
        std::function<QLineEdit *(QWidget *tab)> field;
        QString typed;
        std::function<QString(const AppSpec &)> read;
    };
    // Each case's `read` turns the made app's setting back into text, so it can be compared with
    // what was typed.
    const Case cases[] = {
        {"also keep inside", OptionsTab::links,
         [](QWidget *tab) { return qobject_cast<LinkOptions *>(tab)->keptField()->editor(); },
         QStringLiteral("login.example.com"), [](const AppSpec &made) { return made.keptSites.join(u','); }},
        {"a custom user agent", OptionsTab::page,
         [](QWidget *tab) {
             auto *page = qobject_cast<PageOptions *>(tab);
             choose(page->agentPicker(), Words::customSize());
             return page->agentField()->editor();
         },
         QStringLiteral("Letters/1.0"), [](const AppSpec &made) { return made.userAgent; }},
        {"the window's width", OptionsTab::window,
         [](QWidget *tab) {
             auto *window = qobject_cast<WindowOptions *>(tab);
             choose(window->sizePicker(), Words::customSize());
             return window->widthStepper()->numberField();
         },
         QStringLiteral("1300"), [](const AppSpec &made) { return QString::number(made.width); }},
    };
    // The original Mail app is kept so that each case can duplicate it into a fresh new-app draft.
    startNew();
    const SiteAppCore::MadeApp original = model->apps().first();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model->duplicate(original);
        // A distinct name per case lets the wait find this case's app among those made by earlier
        // cases.
        const QString name = QStringLiteral("Letters ") + QString::fromLatin1(c.name);
        model->nameEdited(name);
        model->setScreen(TarvockModel::Screen::options);
        model->setOptionsTab(c.tab);
        auto *view = show(new OptionsView(model.get(), [] { return true; }));
        QLineEdit *field = c.field(view->tabContent());
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);

        // Return in the field makes the app. The typed text must reach the draft before making
        // starts.
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !model->making()
                    && std::any_of(model->apps().cbegin(), model->apps().cend(),
                                   [&](const SiteAppCore::MadeApp &app) { return app.spec.name == name; });
            },
            20000));
        EXPECT_EQ(model->makeProblem(), std::nullopt);
        // Checks each app with this case's name against what was typed.
        for (const SiteAppCore::MadeApp &app : model->apps()) {
            if (app.spec.name == name) {
                EXPECT_EQ(c.read(app.spec), c.typed);
            }
        }
    }
}

// On the tabs without a code box, which keeps Tab for itself, each stop of
// the Tab cycle is wholly in view while it has the focus, and the scroll
// area, which has nothing to show for it, is none.
TEST_F(OptionsTest, EveryStopOfTheTabCycleIsInView)
{
    startNew();
    model->setScreen(TarvockModel::Screen::options);
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    // Only tabs without a code box are walked, because code boxes keep Tab for themselves.
    for (const OptionsTab tab : {OptionsTab::window, OptionsTab::shortcut}) {
        SCOPED_TRACE(label(tab).toStdString());
        model->setOptionsTab(tab);
        // Walks the focus chain from the primary button through the stage window.
        const TabCycle cycle = TabCycle::walk(stage.get(), view->primaryButton());
        // `closed` means the walk returned to where it started.
        EXPECT_TRUE(cycle.closed);
        // The scroll area must never take focus, since it has nothing to show for it.
        EXPECT_FALSE(cycle.stops.contains(view->scrollArea()));
        EXPECT_EQ(cycle.hidden(), "") << "these stops were not wholly in view";
    }
}

// Make App from the options screen: while it makes, the focus rests where
// nothing can be changed unseen, and a name another app has takes the
// person back to the form, where the Name field is.
TEST_F(OptionsTest, MakingKeepsTheFocusInViewAndATakenNameGoesBackToTheName)
{
    startNew();
    // "Mail" is already taken by the original app, so making must fail with a taken name.
    model->nameEdited(QStringLiteral("Mail"));
    model->setScreen(TarvockModel::Screen::options);
    auto *view = show(new OptionsView(model.get(), [] { return true; }));
    // The draft is snapshotted to check that no key during making changes it.
    const AppSpec before = spec();
    view->primaryButton()->setFocus(Qt::TabFocusReason);
    // Space on the focused primary button starts making.
    QTest::keyClick(stage->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(model->making());
    QWidget *focused = QApplication::focusWidget();
    // While making, the focus must not sit inside the tab, where a key would change an option
    // unseen.
    EXPECT_FALSE(focused && view->tabContent()->isAncestorOf(focused)) << "the focus went into the tab";
    EXPECT_TRUE(!focused || TabCycle::inView(focused));
    // A second Space while making must not reach any option.
    QTest::keyClick(stage->windowHandle(), Qt::Key_Space);
    // Waits up to 30 s for making to end.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->making(); }, 30000));
    EXPECT_EQ(spec(), before) << "a key changed an option while making";
    EXPECT_EQ(model->makeProblem(), Words::nameTaken());
    // The taken-name problem sends the user back to the new-app form, where the Name field is.
    EXPECT_EQ(model->screen(), TarvockModel::Screen::newApp);
}
