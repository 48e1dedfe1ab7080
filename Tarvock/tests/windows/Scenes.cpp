/*
 * Builds the scenes that the keyboard tests walk through: each Scene's open function takes a
 * Stage, drives the model and the main window to one screen, card, sheet or settings tab, and
 * returns an Opened with the window, the control Tab starts from, the default button and the Acts
 * whose done checks show that Return worked. The Stage replaces the platform calls with fakes that
 * only append a line to effects. Signals from the model and from library screens append lines too,
 * so every check reads effects by prefix. settledFocus waits for focus while it moves a test
 * animation clock forward, and tabStops records the Tab cycle from a start control. A scene must
 * show its window before it looks up controls, because they belong to whatever screen is current
 * at that moment.
 */
#include "Scenes.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/windows/AppRow.h"
#include "Tarvock/windows/AppsFolderCard.h"
#include "Tarvock/windows/ChooseIconButton.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/DraftFoot.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/GalleryGrid.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryFoot.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/NameAndAddress.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/PageOptions.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/WindowOptions.h"

#include "app/AppTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace Tarvock::Testing {

namespace Words = SiteAppCore::TarvockWords;

// The fake calls are set before the model is made because the model takes them as an argument. The
// apps are added after the model exists, so reload is what reads them into the library.
Stage::Stage()
{
    // The line keeps the URL's text, so a check can tell one row's open from another's, or from a
    // mailto link. The fake open always reports success.
    calls.open = [this](const QUrl &url) {
        effects.append(QStringLiteral("opened ") + url.toString());
        return true;
    };
    // Which URLs were revealed is not kept; only the fact that a reveal happened.
    calls.reveal = [this](const QList<QUrl> &) {
        effects.append(QStringLiteral("revealed"));
        return true;
    };
    // An empty list answers the panel as if the user had cancelled, so no file is ever picked.
    calls.openPanel = [this](const HarbrixUI::OpenAsk &) {
        effects.append(QStringLiteral("asked for a file"));
        return QList<QUrl>();
    };
    SiteAppCore::AppBuilder builder = place.builder();
    builder.signer = std::make_shared<SiteAppCore::Codesign>();
    model = std::make_unique<TarvockModel>(builder, apps, loopbackLookup(), calls, std::nullopt, place.defaults);
    place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"), shippedShell(),
                 QStringLiteral("https://mail.example.com"));
    // An outdated app: the row's Update and the foot's Update All show.
    place.addApp(apps, QStringLiteral("Old"), QStringLiteral("old-d4e5f6"), QStringLiteral("0"),
                 QStringLiteral("https://old.example.com"));
    // Two apps were added, so the library shows two rows, which the library scene requires.
    model->reload();
    // With a gallery set, the gallery screen has a grid whose sheet the gallery scene can reach.
    model->setGallery(oneEntryGallery());

    main = std::make_unique<MainView>(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    // The main window gets the same fake calls, so an open from any of its controls also ends up
    // in effects.
    HarbrixUI::setMacCalls(main.get(), calls);
    // MainView makes these four screens from the factories when the model moves to them. The
    // library is not in this list.
    main->setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *m) { return new GalleryScreen(m); });
    main->setScreenMaker(TarvockModel::Screen::newApp, [](TarvockModel *m) { return new NewAppView(m); });
    main->setScreenMaker(TarvockModel::Screen::edit, [](TarvockModel *m) { return new EditView(m); });
    main->setScreenMaker(TarvockModel::Screen::options, [](TarvockModel *m) { return new OptionsView(m); });
    // makingChanged fires both when a make starts and when it ends; checking making() records only
    // the start.
    QObject::connect(model.get(), &TarvockModel::makingChanged, [this] {
        if (model->making())
            effects.append(QStringLiteral("made"));
    });
    QObject::connect(main.get(), &MainView::confirmed, [this] { effects.append(QStringLiteral("confirmed")); });
    // Each screen made later is wired as it appears, so a new LibraryView records updates as well.
    QObject::connect(main.get(), &MainView::screenMade, [this](QWidget *screen) { hear(screen); });
    // The screen shown at construction already exists before the connection, so it is wired here
    // directly.
    hear(main->currentScreen());
}

// The result of the wait is dropped, so a make still running after 30 seconds does not fail the
// test here.
Stage::~Stage()
{
    // A make the keys started ends before its folder goes.
    (void)QTest::qWaitFor([this] { return !model->making(); }, 30000);
}

void Stage::hear(QWidget *screen)
{
    // Only library screens have signals to record; other screens are passed over.
    if (auto *library = qobject_cast<LibraryView *>(screen)) {
        QObject::connect(library, &LibraryView::updateApp, [this] { effects.append(QStringLiteral("updated")); });
        QObject::connect(library, &LibraryView::updateAll, [this] { effects.append(QStringLiteral("updated all")); });
    }
}

// EXPECT rather than ASSERT: a window that never becomes active records a failure, but the caller
// still gets the window.
QWidget *Stage::showMain()
{
    main->show();
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    return main.get();
}

// Failure messages name a control by its class and label. A button with no accessible name falls
// back to its text, so a QPushButton with text Cancel reads: a QPushButton "Cancel".
QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString label = widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && label.isEmpty())
        label = button->text();
    return QStringLiteral("a %1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), label);
}

// The dynamic_cast gives null when the current clock is not a test driver; then only real time
// passes. Each poll moves test time on by 40 ms, so an animation 200 ms long finishes after five
// polls. The focus widget is returned even if ready never held.
QWidget *settledFocus(const std::function<bool()> &ready)
{
    // Time runs on while it waits, on a test's clock too.
    auto *clock = dynamic_cast<TestAnimationDriver *>(&HarbrixUI::MotionClock::current());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (clock)
            clock->advance(40);
        return ready();
    }));
    return QApplication::focusWidget();
}

// Keys go to the window's QWindow, so the window must already be shown. The start control is the
// first entry. The loop ends on lost focus, on coming back to the start, or after 60 presses. With
// controls A, B and C and A as the start, three presses give [A, B, C].
QList<QWidget *> tabStops(QWidget *window, QWidget *start)
{
    QList<QWidget *> stops{start};
    start->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 60; ++step) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        stops.append(now);
    }
    return stops;
}

namespace {

// A main-window scene with no default button and no default effect.
Opened mainAt(Stage &stage, QWidget *start, const QList<Act> &acts)
{
    return {stage.main.get(), start, [] { return nullptr; }, {}, acts};
}

std::function<bool()> onScreen(Stage &stage, TarvockModel::Screen screen)
{
    // The stage is captured by reference, so it must outlive every check built from it.
    return [&stage, screen] { return stage.model->screen() == screen; };
}

// The check matches by prefix, so "opened mailto:" also matches a line that goes on with the full
// address. It holds once any recorded line matches, whenever that line was added.
std::function<bool()> left(Stage &stage, const QString &effect)
{
    return [&stage, effect] {
        return std::ranges::any_of(stage.effects, [&effect](const QString &one) { return one.startsWith(effect); });
    };
}

// Used by both the new-app and the edit form; the caller must already have put a draft in the
// model. A null form gives an empty Opened.
Opened formOf(Stage &stage)
{
    QWidget *window = stage.showMain();
    auto *form = stage.screen<DraftForm>();
    if (!form)
        return {};
    QWidget *name = form->nameAndAddress()->nameField()->editor();
    // The acts are listed only once focus has reached the name field, so the form has settled
    // before they are taken.
    settledFocus([name] { return QApplication::focusWidget() == name; });
    const DraftFoot *foot = form->foot();
    // The site-icon button has no done check, so only its place in the Tab order is tested.
    QList<Act> acts{{foot->cancelButton(), [&stage] { return !stage.model->draft(); }},
                    {foot->primaryButton(), left(stage, QStringLiteral("made"))},
                    {foot->moreOptionsButton(), onScreen(stage, TarvockModel::Screen::options)},
                    {form->iconButtons()->chooseButton(), left(stage, QStringLiteral("asked for a file"))},
                    {form->iconButtons()->siteIconButton(), {}}};
    // The Trash button shows only on an app being edited.
    if (stage.model->editing()) {
        acts.append({foot->trashButton(), [&stage] {
                         return stage.model->asking() && stage.model->asking()->kind == TarvockModel::Ask::Kind::trash;
                     }});
    }
    // The default button is found again at each call, not captured now, so it follows whichever
    // DraftForm is current.
    return {window, name,
            [&stage] {
                auto *shown = stage.screen<DraftForm>();
                return shown ? shown->foot()->primaryButton() : nullptr;
            },
            QStringLiteral("made"), acts};
}

// The options screen on its tab `tab`, chosen with a click.
Opened optionsOf(Stage &stage, int tab)
{
    QWidget *window = stage.showMain();
    auto *options = stage.screen<OptionsView>();
    if (!options)
        return {};
    // The tab is chosen first, so the back and primary buttons belong to the options view as shown
    // on that tab.
    options->tabPicker()->chip(tab)->click();
    return {window, options->backButton(),
            [&stage] {
                auto *shown = stage.screen<OptionsView>();
                return shown ? shown->primaryButton() : nullptr;
            },
            QStringLiteral("made"),
            {{options->backButton(), [&stage] { return stage.model->screen() != TarvockModel::Screen::options; }},
             {options->primaryButton(), left(stage, QStringLiteral("made"))}}};
}

Opened newAppOptions(Stage &stage, int tab)
{
    // Copying Mail gives the model a draft of a new app, which the options screen needs.
    stage.model->duplicate(stage.mail());
    stage.model->setScreen(TarvockModel::Screen::options);
    return optionsOf(stage, tab);
}

Opened editedAppOptions(Stage &stage, int tab)
{
    // The options of an app that already exists, reached through its edit draft.
    stage.model->editApp(stage.mail().bundleId);
    stage.model->setScreen(TarvockModel::Screen::options);
    return optionsOf(stage, tab);
}

// A new app's options on tab `tab`, with Custom clicked in the tab's
// `picker`: the controls for a value of the app's own show.
template<typename Tab>
Opened customOn(Stage &stage, int tab, HarbrixUI::ChipPicker *(Tab::*picker)() const)
{
    // The options are opened first, so this scene returns the same window, start and acts as the
    // plain tab. The Custom click only brings more controls into the Tab order.
    Opened opened = newAppOptions(stage, tab);
    auto *options = stage.screen<OptionsView>();
    auto *content = options ? qobject_cast<Tab *>(options->tabContent()) : nullptr;
    if (!content)
        return {};
    HarbrixUI::ChipPicker *chips = (content->*picker)();
    // A picker without a Custom chip gives -1, and then an empty Opened.
    const qsizetype custom = chips->labels().indexOf(Words::customSize());
    if (custom < 0)
        return {};
    chips->chip(int(custom))->click();
    return opened;
}

Opened cardOf(Stage &stage, TarvockModel::Ask::Kind kind)
{
    QWidget *window = stage.showMain();
    // Setting an ask makes the main window show its confirm card.
    stage.model->setAsking(TarvockModel::Ask{kind, stage.mail(), 2048});
    ConfirmCard *card = stage.main->confirmCard();
    if (!card)
        return {};
    QAbstractButton *confirm = card->confirmButton();
    // The acts are taken only once the confirm button has focus, so the card has settled.
    settledFocus([confirm] { return QApplication::focusWidget() == confirm; });
    QList<Act> acts{{card->cancelButton(), [&stage] { return !stage.model->asking(); }},
                    {confirm, left(stage, QStringLiteral("confirmed"))}};
    // The logins box is on some cards only; Return on it also confirms.
    if (card->loginsBox())
        acts.append({card->loginsBox(), left(stage, QStringLiteral("confirmed"))});
    return {window, confirm, [confirm] { return confirm; }, QStringLiteral("confirmed"), acts};
}

Opened settingsOn(Stage &stage, int tab)
{
    // Each call makes a new settings window and replaces any earlier one the stage held.
    stage.settings = std::make_unique<SettingsWindow>(stage.context, stage.model.get(), &stage.idle);
    HarbrixUI::setMacCalls(stage.settings.get(), stage.calls);
    stage.settings->show();
    stage.settings->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(stage.settings.get()));
    SettingsRoot *root = stage.settings->root();
    QAbstractButton *chip = root->picker()->chip(tab);
    chip->click();
    // The tab is read after the click, so the check holds only if Return on the chip keeps that
    // same tab.
    const HarbrixUI::SettingsTab shown = root->tab();
    QList<Act> acts{{chip, [root, shown] { return root->tab() == shown; }}};
    // Chip 0 is the General tab, where the folder card with its choose button lives.
    if (tab == 0)
        acts.append({root->foldersCard()->chooseButton(), left(stage, QStringLiteral("asked for a file"))});
    return {stage.settings.get(), chip, [] { return nullptr; }, {}, acts};
}

const Scene all[] = {
    {"the library",
     [](Stage &stage) {
         stage.showMain();
         auto *library = stage.screen<LibraryView>();
         // The row checks below need both apps, with the update button on the second row, so any
         // other row count gives an empty Opened.
         if (!library || library->rows().size() != 2)
             return Opened{};
         QList<Act> acts{{library->startButton(), onScreen(stage, TarvockModel::Screen::gallery)},
                         {library->foot()->updateAllButton(), left(stage, QStringLiteral("updated all"))},
                         {library->rows().at(1)->updateButton(), left(stage, QStringLiteral("updated"))}};
         for (AppRow *row : library->rows()) {
             // The expected line matches the fake open's text for the bundle's file URL.
             acts.append({row->openButton(), left(stage, QStringLiteral("opened ") + QUrl::fromLocalFile(row->app().bundle).toString())});
             acts.append({row->moreButton(), [row] { return row->menu()->isVisible(); }});
         }
         return mainAt(stage, library->field()->editor(), acts);
     }},
    {"the gallery",
     [](Stage &stage) {
         // The model moves to the gallery before the window shows, so the window opens on that
         // screen.
         stage.model->showGallery();
         stage.showMain();
         auto *gallery = stage.screen<GalleryScreen>();
         if (!gallery)
             return Opened{};
         return mainAt(stage, gallery->field()->editor(),
                       {{gallery->backButton(), onScreen(stage, TarvockModel::Screen::library)},
                        {gallery->grid()->sheet(), onScreen(stage, TarvockModel::Screen::newApp)}});
     }},
    {"the new-app form",
     [](Stage &stage) {
         // Copying Mail gives the form a new draft.
         stage.model->duplicate(stage.mail());
         return formOf(stage);
     }},
    {"the edit form",
     [](Stage &stage) {
         // Editing Mail makes the model's editing state true, which adds the Trash act.
         stage.model->editApp(stage.mail().bundleId);
         return formOf(stage);
     }},
    {"the new app's options, Window", [](Stage &stage) { return newAppOptions(stage, 0); }},
    {"the new app's options, Window, at a size of its own",
     [](Stage &stage) { return customOn(stage, 0, &WindowOptions::sizePicker); }},
    {"the new app's options, Page", [](Stage &stage) { return newAppOptions(stage, 1); }},
    {"the new app's options, Page, with a browser of its own",
     [](Stage &stage) { return customOn(stage, 1, &PageOptions::agentPicker); }},
    {"the new app's options, Links", [](Stage &stage) { return newAppOptions(stage, 2); }},
    {"the new app's options, Shortcut", [](Stage &stage) { return newAppOptions(stage, 3); }},
    {"the edited app's options, Window", [](Stage &stage) { return editedAppOptions(stage, 0); }},
    {"the edited app's options, Links", [](Stage &stage) { return editedAppOptions(stage, 2); }},
    {"the edited app's options, Shortcut", [](Stage &stage) { return editedAppOptions(stage, 3); }},
    {"the Trash card", [](Stage &stage) { return cardOf(stage, TarvockModel::Ask::Kind::trash); }},
    {"the Clear Website Data card", [](Stage &stage) { return cardOf(stage, TarvockModel::Ask::Kind::clear); }},
    {"a notice",
     [](Stage &stage) {
         stage.showMain();
         // Setting a notice makes the main window show a notice card; its first action button is
         // the one checked.
         stage.model->setNotice(TarvockModel::couldntOpen(QStringLiteral("Mail"), QStringLiteral("/Apps/Mail.app")));
         HarbrixUI::NoticeCard *notice = stage.main->notice();
         if (!notice)
             return Opened{};
         QAbstractButton *ok = notice->actionButtons().first();
         settledFocus([ok] { return QApplication::focusWidget() == ok; });
         return mainAt(stage, ok, {{ok, [&stage] { return !stage.model->notice(); }}});
     }},
    {"the settings' General tab", [](Stage &stage) { return settingsOn(stage, 0); }},
    {"the settings' About tab", [](Stage &stage) { return settingsOn(stage, 1); }},
    {"the diagnostics sheet",
     [](Stage &stage) {
         // The sheet needs a visible owner window; the stage keeps the owner alive for the whole
         // test.
         stage.owner = std::make_unique<QWidget>();
         HarbrixUI::setMacCalls(stage.owner.get(), stage.calls);
         stage.owner->resize(600, 500);
         stage.owner->show();
         // The sheet has the owner as its parent, so it goes when the owner goes.
         auto *sheet = new HarbrixUI::DiagnosticsSheet(stage.context, QStringLiteral("A report."), stage.owner.get());
         sheet->open();
         EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
         QAbstractButton *mail = sheet->mailButton();
         settledFocus([mail] { return QApplication::focusWidget() == mail; });
         return Opened{sheet,
                       mail,
                       [mail] { return mail; },
                       {},
                       {{sheet->copyButton(), [sheet] { return sheet->isCopied(); }},
                        {sheet->cancelButton(), [sheet] { return !sheet->isVisible(); }},
                        {mail, left(stage, QStringLiteral("opened mailto:"))}}};
     }},
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const Scene> scenes()
{
    return all;
}

} // namespace Tarvock::Testing
