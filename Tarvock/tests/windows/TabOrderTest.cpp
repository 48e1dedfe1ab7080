// Tab goes through each screen as a person reads it, top to bottom and on a
// line left to right, and Shift+Tab goes back the same way.
#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/frame/SettingsTab.h"
#include "HarbrixUI/tests/RecordingCalls.h"
#include "HarbrixUI/tests/TestAnimationDriver.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/ChooseIconButton.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/OptionsView.h"
#include "Tarvock/windows/SettingsRoot.h"
#include "Tarvock/windows/SettingsWindow.h"

#include "MadeAppsFolder.h"
#include "app/AppTesting.h"
#include "TabCycle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// Controls whose tops are this close stand on one line.
constexpr int lineSlack = 12;

// Whether a person reading the window comes to `b` right after `a`: on a
// lower line, further right on the same line, or at the head of a column
// to the right of `a`.
bool readsOn(const QRect &a, const QRect &b)
{
    if (std::abs(b.top() - a.top()) <= lineSlack)
        return b.left() > a.left();
    return b.top() > a.top() || b.left() >= a.right();
}

// Where a step's two stops stand: in the viewport of a scroll area that
// holds both, which moves them alike however it scrolls, or else where each
// was while it had the focus, and so was in view.
std::pair<QRect, QRect> stepPlaces(const TabCycle &cycle, qsizetype at, qsizetype next)
{
    QWidget *from = cycle.stops.at(at);
    QWidget *to = cycle.stops.at(next);
    for (QWidget *inside = from->parentWidget(); inside; inside = inside->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(inside->parentWidget());
        if (area && inside == area->viewport() && inside->isAncestorOf(to))
            return {QRect(from->mapTo(inside, QPoint()), from->size()), QRect(to->mapTo(inside, QPoint()), to->size())};
    }
    return {cycle.places.at(at), cycle.places.at(next)};
}

// The steps of the closed cycle that go against reading order, if more
// than the one from its last stop round to its first.
std::string backwardSteps(const TabCycle &cycle)
{
    QStringList steps;
    const qsizetype count = cycle.stops.size();
    for (qsizetype at = 0; at < count; ++at) {
        const qsizetype next = (at + 1) % count;
        const auto [from, to] = stepPlaces(cycle, at, next);
        // The gallery's sheet keeps Tab while it walks its cells.
        if (cycle.stops.at(at) != cycle.stops.at(next) && !readsOn(from, to))
            steps.append(cycle.nameOf(at) + QStringLiteral(" -> ") + cycle.nameOf(next));
    }
    return steps.size() > 1 ? steps.join(QStringLiteral("; ")).toStdString() : std::string();
}

// The cycle walked with Shift+Tab, turned round to read as Tab's.
TabCycle turnedRound(TabCycle cycle)
{
    std::reverse(cycle.stops.begin() + 1, cycle.stops.end());
    std::reverse(cycle.places.begin() + 1, cycle.places.end());
    std::reverse(cycle.shots.begin() + 1, cycle.shots.end());
    std::reverse(cycle.whole.begin() + 1, cycle.whole.end());
    return cycle;
}

SiteAppCore::GalleryPack::Entry site(const QString &id)
{
    SiteAppCore::GalleryPack::Entry entry;
    entry.id = id;
    entry.v = 1;
    entry.name = id;
    entry.group = QStringLiteral("mail");
    entry.address = QStringLiteral("https://www.") + id + QStringLiteral(".example/");
    entry.line = id;
    return entry;
}

TarvockModel::Gallery twoSites()
{
    SiteAppCore::GalleryPack pack;
    pack.version = 1;
    pack.entries = {site(QStringLiteral("post")), site(QStringLiteral("talk"))};
    return {pack, QStringLiteral("/nowhere")};
}

// The main window with two apps, on a desktop that opens nothing.
struct Window
{
    Window()
    {
        place.addApp(apps, QStringLiteral("Mail"), QStringLiteral("mail-a1b2c3"));
        place.addApp(apps, QStringLiteral("News"), QStringLiteral("news-d4e5f6"));
        delegate = std::make_unique<AppDelegate>(QStringList(), servicesOver(place, apps, quiet.calls(), false));
        window = shownMainWindow(*delegate);
    }

    ~Window()
    {
        // The tab shown last is kept for the next settings window.
        if (SettingsWindow *settings = delegate->settingsWindow()) {
            settings->root()->setTab(HarbrixUI::SettingsTab::general);
            delete settings;
        }
    }

    [[nodiscard]] TarvockModel &model() const { return delegate->model(); }
    [[nodiscard]] MainView *main() const { return qobject_cast<MainView *>(window->centralWidget()); }
    template<typename Screen>
    [[nodiscard]] Screen *screen()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] {
            clock.advance(40);
            return qobject_cast<Screen *>(main()->currentScreen()) && !main()->leavingScreen();
        }));
        return qobject_cast<Screen *>(main()->currentScreen());
    }

    void settle()
    {
        clock.advance(2000);
        QApplication::processEvents();
    }

    TestAnimationDriver clock;
    MadeAppsFolder place;
    QString apps = place.path(QStringLiteral("Apps"));
    RecordingCalls quiet;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<QMainWindow> window;
};

// A screen brought up, as the window it is in and the stop to start from.
struct Shown
{
    QWidget *window = nullptr;
    QWidget *start = nullptr;
};

QWidget *formStart(DraftForm *form)
{
    return form ? form->iconButtons()->chooseButton() : nullptr;
}

Shown options(Window &w, OptionsTab tab)
{
    w.model().beginEditing(w.model().apps().first());
    w.model().setScreen(TarvockModel::Screen::options);
    w.model().setOptionsTab(tab);
    auto *view = w.screen<OptionsView>();
    return {w.window.get(), view ? view->tabPicker()->chip(0) : nullptr};
}

// The Links tab with its claim switch on, when the other app takes the
// site's links too: the claim row is made again.
Shown linksTakenByAnother(Window &w)
{
    const Shown shown = options(w, OptionsTab::links);
    w.model().specBinding(&SiteAppCore::AppSpec::claimLinks).set(true);
    for (const SiteAppCore::MadeApp &app : w.model().apps()) {
        if (app.spec.id != w.model().editing()->spec.id) {
            SiteAppCore::AppSpec other = app.spec;
            other.claimLinks = true;
            w.place.addSpec(w.apps, other);
        }
    }
    w.model().reload();
    w.settle();
    return shown;
}

Shown card(Window &w, TarvockModel::Ask::Kind kind)
{
    w.model().setAsking(TarvockModel::Ask{kind, w.model().apps().first(), 4096});
    w.settle();
    ConfirmCard *shown = w.main()->confirmCard();
    if (!shown)
        return {};
    return {w.window.get(), shown->loginsBox() ? static_cast<QWidget *>(shown->loginsBox()) : shown->cancelButton()};
}

Shown settings(Window &w, HarbrixUI::SettingsTab tab)
{
    w.delegate->showSettings();
    SettingsWindow *window = w.delegate->settingsWindow();
    if (!window || !QTest::qWaitForWindowActive(window))
        return {};
    window->root()->setTab(tab);
    w.settle();
    return {window, window->root()->picker()->chip(0)};
}

TEST(TabOrder, TabFollowsEachScreenInReadingOrderAndShiftTabGoesBack)
{
    const struct
    {
        const char *name;
        std::function<Shown(Window &)> show;
    } screens[] = {
        {"library, with a gallery and an app to update",
         [](Window &w) -> Shown {
             w.place.addApp(w.apps, QStringLiteral("Old"), QStringLiteral("old-a1b2c3"), QStringLiteral("0"));
             w.model().reload();
             w.model().setGallery(twoSites());
             auto *view = w.screen<LibraryView>();
             return {w.window.get(), view ? view->field()->editor() : nullptr};
         }},
        {"gallery",
         [](Window &w) -> Shown {
             w.model().setGallery(twoSites());
             w.model().setScreen(TarvockModel::Screen::gallery);
             auto *view = w.screen<GalleryScreen>();
             return {w.window.get(), view ? view->field()->editor() : nullptr};
         }},
        {"new-app form",
         [](Window &w) -> Shown {
             w.model().duplicate(w.model().apps().first());
             return {w.window.get(), formStart(w.screen<NewAppView>())};
         }},
        {"edit form",
         [](Window &w) -> Shown {
             w.model().beginEditing(w.model().apps().first());
             return {w.window.get(), formStart(w.screen<EditView>())};
         }},
        {"options, Window tab", [](Window &w) { return options(w, OptionsTab::window); }},
        {"options, Page tab", [](Window &w) { return options(w, OptionsTab::page); }},
        {"options, Links tab", [](Window &w) { return options(w, OptionsTab::links); }},
        {"options, Links tab, its claim row made again", linksTakenByAnother},
        {"options, Shortcut tab", [](Window &w) { return options(w, OptionsTab::shortcut); }},
        {"Trash card", [](Window &w) { return card(w, TarvockModel::Ask::Kind::trash); }},
        {"Clear Data card", [](Window &w) { return card(w, TarvockModel::Ask::Kind::clear); }},
        {"settings, General tab", [](Window &w) { return settings(w, HarbrixUI::SettingsTab::general); }},
        {"settings, About tab", [](Window &w) { return settings(w, HarbrixUI::SettingsTab::about); }},
    };
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.name);
        Window w;
        const Shown shown = screen.show(w);
        ASSERT_NE(shown.start, nullptr);
        w.settle();
        const TabCycle forth = TabCycle::walk(shown.window, shown.start);
        ASSERT_TRUE(forth.closed);
        EXPECT_GT(forth.stops.size(), 1);
        EXPECT_EQ(backwardSteps(forth), "") << "Tab goes against reading order";
        const TabCycle back = TabCycle::walk(shown.window, shown.start, 40, true);
        ASSERT_TRUE(back.closed);
        EXPECT_EQ(turnedRound(back).stops, forth.stops) << "Shift+Tab is not Tab turned round";
        EXPECT_EQ(backwardSteps(turnedRound(back)), "") << "Shift+Tab goes against reading order";
    }
}

} // namespace
