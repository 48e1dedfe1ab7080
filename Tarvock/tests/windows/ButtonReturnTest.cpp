#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/windows/NoticeCard.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/making/Codesign.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/model/Updater.h"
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
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/NameAndAddress.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "MadeAppsFolder.h"
#include "app/AppTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// One fresh application state: the model over a folder of made apps, the
// main window with every screen, and what the buttons and keys did.
struct Stage
{
    Stage()
    {
        calls.open = [this](const QUrl &url) {
            effects.append(QStringLiteral("opened ") + url.toString());
            return true;
        };
        calls.reveal = [this](const QList<QUrl> &) {
            effects.append(QStringLiteral("revealed"));
            return true;
        };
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
        model->reload();
        model->setGallery(oneEntryGallery());

        main = std::make_unique<MainView>(model.get(), HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        HarbrixUI::setMacCalls(main.get(), calls);
        main->setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *m) { return new GalleryScreen(m); });
        main->setScreenMaker(TarvockModel::Screen::newApp, [](TarvockModel *m) { return new NewAppView(m); });
        main->setScreenMaker(TarvockModel::Screen::edit, [](TarvockModel *m) { return new EditView(m); });
        main->setScreenMaker(TarvockModel::Screen::options, [](TarvockModel *m) { return new OptionsView(m); });
        QObject::connect(model.get(), &TarvockModel::makingChanged, [this] {
            if (model->making())
                effects.append(QStringLiteral("made"));
        });
        QObject::connect(main.get(), &MainView::confirmed, [this] { effects.append(QStringLiteral("confirmed")); });
        QObject::connect(main.get(), &MainView::screenMade, [this](QWidget *screen) { hear(screen); });
        hear(main->currentScreen());
    }

    void hear(QWidget *screen)
    {
        if (auto *library = qobject_cast<LibraryView *>(screen)) {
            QObject::connect(library, &LibraryView::updateApp, [this] { effects.append(QStringLiteral("updated")); });
            QObject::connect(library, &LibraryView::updateAll, [this] { effects.append(QStringLiteral("updated all")); });
        }
    }

    ~Stage()
    {
        // A make the keys started ends before its folder goes.
        (void)QTest::qWaitFor([this] { return !model->making(); }, 30000);
    }

    // The main window, shown and active on the model's screen.
    QWidget *showMain()
    {
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return main.get();
    }

    template<typename Screen>
    Screen *screen() const
    {
        return qobject_cast<Screen *>(main->currentScreen());
    }

    const SiteAppCore::MadeApp &mail() const { return model->apps().first(); }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    HarbrixUI::MacCalls calls;
    QStringList effects;
    std::unique_ptr<TarvockModel> model;
    std::unique_ptr<MainView> main;
    HarbrixUI::AppContext context{QStringLiteral("com.quelmerid.harbrix.tarvock"), HarbrixKit::AccentPair::tarvock(),
                                  HarbrixKit::OwnerConfig(), {}, false};
    Updater idle{HarbrixKit::OwnerConfig(), [] { return nullptr; }};
    std::unique_ptr<SettingsWindow> settings;
    std::unique_ptr<QWidget> owner;
};

// A control Tab must reach, and what shows that Return on it did its work.
struct Act
{
    QWidget *control;
    std::function<bool()> done;
};

// Where a scene puts the keys: the window typed into, the control Tab
// starts from, and the button Return presses from a control that hands it on.
struct Opened
{
    QWidget *window = nullptr;
    QWidget *start = nullptr;
    std::function<QAbstractButton *()> byDefault;
    QString defaultDoes; // what the default button leaves in the stage's effects
    QList<Act> acts;
};

struct Scene
{
    const char *name;
    std::function<Opened(Stage &)> open;
};

// A tick box or a switch has nothing of its own to do with Return.
bool handsReturnOn(const QWidget *control)
{
    return qobject_cast<const HarbrixUI::TickBox *>(control) || qobject_cast<const HarbrixUI::TickBoxStyle *>(control)
        || qobject_cast<const HarbrixUI::GlowSwitch *>(control)
        || qobject_cast<const HarbrixUI::SettingsSwitch *>(control);
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString label = widget->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && label.isEmpty())
        label = button->text();
    return QStringLiteral("a %1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), label);
}

// The focus once `window` got the keys and `ready` holds.
QWidget *settledFocus(const std::function<bool()> &ready)
{
    EXPECT_TRUE(QTest::qWaitFor(ready));
    return QApplication::focusWidget();
}

Opened mainAt(Stage &stage, QWidget *start, const QList<Act> &acts)
{
    return {stage.main.get(), start, [] { return nullptr; }, {}, acts};
}

std::function<bool()> onScreen(Stage &stage, TarvockModel::Screen screen)
{
    return [&stage, screen] { return stage.model->screen() == screen; };
}

std::function<bool()> left(Stage &stage, const QString &effect)
{
    return [&stage, effect] {
        return std::ranges::any_of(stage.effects, [&effect](const QString &one) { return one.startsWith(effect); });
    };
}

Opened formOf(Stage &stage)
{
    QWidget *window = stage.showMain();
    auto *form = stage.screen<DraftForm>();
    if (!form)
        return {};
    QWidget *name = form->nameAndAddress()->nameField()->editor();
    settledFocus([name] { return QApplication::focusWidget() == name; });
    const DraftFoot *foot = form->foot();
    QList<Act> acts{{foot->cancelButton(), [&stage] { return !stage.model->draft(); }},
                    {foot->primaryButton(), left(stage, QStringLiteral("made"))},
                    {foot->moreOptionsButton(), onScreen(stage, TarvockModel::Screen::options)},
                    {form->iconButtons()->chooseButton(), left(stage, QStringLiteral("asked for a file"))},
                    {form->iconButtons()->siteIconButton(), {}}};
    if (stage.model->editing()) {
        acts.append({foot->trashButton(), [&stage] {
                         return stage.model->asking() && stage.model->asking()->kind == TarvockModel::Ask::Kind::trash;
                     }});
    }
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
    stage.model->duplicate(stage.mail());
    stage.model->setScreen(TarvockModel::Screen::options);
    return optionsOf(stage, tab);
}

Opened editedAppOptions(Stage &stage, int tab)
{
    stage.model->editApp(stage.mail().bundleId);
    stage.model->setScreen(TarvockModel::Screen::options);
    return optionsOf(stage, tab);
}

Opened cardOf(Stage &stage, TarvockModel::Ask::Kind kind)
{
    QWidget *window = stage.showMain();
    stage.model->setAsking(TarvockModel::Ask{kind, stage.mail(), 2048});
    ConfirmCard *card = stage.main->confirmCard();
    if (!card)
        return {};
    QAbstractButton *confirm = card->confirmButton();
    settledFocus([confirm] { return QApplication::focusWidget() == confirm; });
    QList<Act> acts{{card->cancelButton(), [&stage] { return !stage.model->asking(); }},
                    {confirm, left(stage, QStringLiteral("confirmed"))}};
    if (card->loginsBox())
        acts.append({card->loginsBox(), left(stage, QStringLiteral("confirmed"))});
    return {window, confirm, [confirm] { return confirm; }, QStringLiteral("confirmed"), acts};
}

Opened settingsOn(Stage &stage, int tab)
{
    stage.settings = std::make_unique<SettingsWindow>(stage.context, stage.model.get(), &stage.idle);
    HarbrixUI::setMacCalls(stage.settings.get(), stage.calls);
    stage.settings->show();
    stage.settings->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(stage.settings.get()));
    SettingsRoot *root = stage.settings->root();
    QAbstractButton *chip = root->picker()->chip(tab);
    chip->click();
    const HarbrixUI::SettingsTab shown = root->tab();
    QList<Act> acts{{chip, [root, shown] { return root->tab() == shown; }}};
    if (tab == 0)
        acts.append({root->foldersCard()->chooseButton(), left(stage, QStringLiteral("asked for a file"))});
    return {stage.settings.get(), chip, [] { return nullptr; }, {}, acts};
}

const Scene scenes[] = {
    {"the library",
     [](Stage &stage) {
         stage.showMain();
         auto *library = stage.screen<LibraryView>();
         if (!library || library->rows().size() != 2)
             return Opened{};
         QList<Act> acts{{library->startButton(), onScreen(stage, TarvockModel::Screen::gallery)},
                         {library->foot()->updateAllButton(), left(stage, QStringLiteral("updated all"))},
                         {library->rows().at(1)->updateButton(), left(stage, QStringLiteral("updated"))}};
         for (AppRow *row : library->rows()) {
             acts.append({row->openButton(), left(stage, QStringLiteral("opened ") + QUrl::fromLocalFile(row->app().bundle).toString())});
             acts.append({row->moreButton(), [row] { return row->menu()->isVisible(); }});
         }
         return mainAt(stage, library->field()->editor(), acts);
     }},
    {"the gallery",
     [](Stage &stage) {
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
         stage.model->duplicate(stage.mail());
         return formOf(stage);
     }},
    {"the edit form",
     [](Stage &stage) {
         stage.model->editApp(stage.mail().bundleId);
         return formOf(stage);
     }},
    {"the new app's options, Window", [](Stage &stage) { return newAppOptions(stage, 0); }},
    {"the new app's options, Page", [](Stage &stage) { return newAppOptions(stage, 1); }},
    {"the new app's options, Links", [](Stage &stage) { return newAppOptions(stage, 2); }},
    {"the new app's options, Shortcut", [](Stage &stage) { return newAppOptions(stage, 3); }},
    {"the edited app's options, Window", [](Stage &stage) { return editedAppOptions(stage, 0); }},
    {"the edited app's options, Shortcut", [](Stage &stage) { return editedAppOptions(stage, 3); }},
    {"the Trash card", [](Stage &stage) { return cardOf(stage, TarvockModel::Ask::Kind::trash); }},
    {"the Clear Website Data card", [](Stage &stage) { return cardOf(stage, TarvockModel::Ask::Kind::clear); }},
    {"a notice",
     [](Stage &stage) {
         stage.showMain();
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
         stage.owner = std::make_unique<QWidget>();
         HarbrixUI::setMacCalls(stage.owner.get(), stage.calls);
         stage.owner->resize(600, 500);
         stage.owner->show();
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

// The controls Tab visits from `start`, round to it again.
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

// What clicked while Return went in.
QList<QPointer<QAbstractButton>> clicksOf(const std::function<void()> &press)
{
    QSet<QAbstractButton *> buttons; // a sheet is a window and its owner's child
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QList<QAbstractButton *> inside = top->findChildren<QAbstractButton *>();
        buttons.unite(QSet<QAbstractButton *>(inside.cbegin(), inside.cend()));
    }
    QList<QPointer<QAbstractButton>> clicked;
    QList<QMetaObject::Connection> heard;
    for (QAbstractButton *button : std::as_const(buttons)) {
        heard.append(QObject::connect(button, &QAbstractButton::clicked,
                                      [&clicked, button] { clicked.append(QPointer(button)); }));
    }
    press();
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
    for (const Scene &scene : scenes) {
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
        for (int at = 0; at < count; ++at) {
            SCOPED_TRACE(seen.at(at).toStdString());
            Stage stage;
            const Opened opened = scene.open(stage);
            ASSERT_NE(opened.start, nullptr);
            opened.start->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < at; ++step)
                QTest::keyClick(opened.window->windowHandle(), Qt::Key_Tab);
            QWidget *stop = QApplication::focusWidget();
            ASSERT_EQ(describe(stop), seen.at(at)) << "Tab went elsewhere this time";
            auto *button = qobject_cast<QAbstractButton *>(stop);
            const bool ticked = button && button->isChecked();
            QAbstractButton *byDefault = opened.byDefault();
            const bool defaultActs = byDefault && byDefault->isEnabled();
            stage.effects.clear();

            const QList<QPointer<QAbstractButton>> clicked = clicksOf(
                [&] { QTest::keyClick(opened.window->windowHandle(), Qt::Key_Return); });
            QStringList names;
            for (const QPointer<QAbstractButton> &one : clicked)
                names.append(one ? describe(one) : QStringLiteral("a button since gone"));
            const std::string pressed = names.join(QStringLiteral("; ")).toStdString();

            if (button && !handsReturnOn(button)) {
                EXPECT_EQ(clicked.size(), 1) << "pressed: " << pressed;
                if (!clicked.isEmpty()) {
                    EXPECT_EQ(clicked.first(), button) << "pressed: " << pressed;
                }
            } else if (button) {
                EXPECT_EQ(clicked.size(), defaultActs ? 1 : 0) << "pressed: " << pressed;
                if (defaultActs && !clicked.isEmpty()) {
                    EXPECT_EQ(clicked.first(), byDefault) << "pressed: " << pressed;
                }
                EXPECT_EQ(button->isChecked(), ticked) << "Return ticked it";
            } else {
                for (const QPointer<QAbstractButton> &one : clicked)
                    EXPECT_EQ(one, byDefault) << "pressed: " << pressed;
            }
            // Only the primary button makes or saves, only the confirming one trashes or clears.
            const bool byDefaultPressed = byDefault && clicked.contains(QPointer(byDefault));
            for (const char *effect : {"made", "confirmed"}) {
                const bool expected = byDefaultPressed && opened.defaultDoes == QLatin1String(effect);
                EXPECT_EQ(stage.effects.contains(QLatin1String(effect)), expected)
                    << effect << "; all it did: " << stage.effects.join(QStringLiteral(", ")).toStdString();
            }
            for (const Act &act : opened.acts) {
                if (act.control == stop && act.done) {
                    EXPECT_TRUE(QTest::qWaitFor(act.done)) << "its own work did not happen; all it did: "
                                                           << stage.effects.join(QStringLiteral(", ")).toStdString();
                }
            }
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
                    menu->close();
            }
        }
    }
}
