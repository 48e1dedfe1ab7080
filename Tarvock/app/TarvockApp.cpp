/*
 * Starts the application in its normal mode. run() first settles which process owns the session,
 * then creates the delegate, builds the main window over the delegate's model and enters the event
 * loop. makeMainWindow gives each screen MainView makes a way to reach the model, and adds a File
 * menu and an Acknowledgements item to the standard menu bar. showMainWindow runs the delegate's
 * launch sequence once, after whichever comes first: the window's first paint or a 500 ms timer.
 */
#include "Tarvock/app/TarvockApp.h"

#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/StandardMenus.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/SingleInstance.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/GalleryScreen.h"
#include "Tarvock/windows/LibraryView.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/OptionsView.h"
#include "Platform/Bundle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace Tarvock::TarvockApp {

namespace {

// Runs an action once, after the main window's first paint. When the
// environment asks for it, a waiting launcher (the start-up benchmark) is
// told on standard error.
class FirstFrame : public QObject
{
public:
    FirstFrame(std::function<void()> then, QObject *parent)
        : QObject(parent)
        , m_then(std::move(then))
    {
    }

protected:
    // Returns false for every event, so painting is never blocked. Only the first Paint acts,
    // because the filter removes itself at once.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (qEnvironmentVariableIsSet("TARVOCK_FIRST_FRAME")) {
                std::fputs("first frame\n", stderr);
                std::fflush(stderr);
            }
            // A zero timer runs the action after the current paint has finished, not inside it.
            QTimer::singleShot(0, this, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// The library's rows and foot start the model's operations on made apps.
void connectLibrary(QWidget *screen, TarvockModel *model)
{
    // Only a library screen has these signals. Any other screen is left untouched, so this can be
    // called for every screen MainView makes.
    auto *library = qobject_cast<LibraryView *>(screen);
    if (!library)
        return;
    using SiteAppCore::MadeApp;
    using Kind = TarvockModel::Ask::Kind;
    QObject::connect(library, &LibraryView::updateApp, model, [model](const MadeApp &app) { model->updateApp(app); });
    QObject::connect(library, &LibraryView::updateWithGalleryFix, model,
                     [model](const MadeApp &app) { model->updateWithGalleryFix(app); });
    QObject::connect(library, &LibraryView::updateAll, model, [model] { model->updateAll(); });
    QObject::connect(library, &LibraryView::clearAsked, model, [model](const MadeApp &app) { model->ask(Kind::clear, app); });
    QObject::connect(library, &LibraryView::trashAsked, model, [model](const MadeApp &app) { model->ask(Kind::trash, app); });
}

} // namespace

QMainWindow *makeMainWindow(AppDelegate &delegate)
{
    auto *window = new QMainWindow;
    window->setObjectName(QLatin1String(mainWindowId));
    const QString name = delegate.context().product().name;
    window->setWindowTitle(name);
    // The whole window carries the accent, not only its screens: the menu
    // bar and its menus light their items with it.
    HarbrixUI::setAccent(window, delegate.context().accent());
    TarvockModel *model = &delegate.model();
    auto *main = new MainView(model, delegate.context().accent());
    main->setScreenMaker(TarvockModel::Screen::gallery, [](TarvockModel *model) { return new GalleryScreen(model); });
    main->setScreenMaker(TarvockModel::Screen::newApp, [](TarvockModel *model) { return new NewAppView(model); });
    main->setScreenMaker(TarvockModel::Screen::edit, [](TarvockModel *model) { return new EditView(model); });
    main->setScreenMaker(TarvockModel::Screen::options, [](TarvockModel *model) { return new OptionsView(model); });
    // The current screen is wired now and every later one through screenMade. This way a library
    // screen gets its connections however it comes to be shown.
    connectLibrary(main->currentScreen(), model);
    QObject::connect(main, &MainView::screenMade, model, [model](QWidget *screen) { connectLibrary(screen, model); });
    QObject::connect(main, &MainView::confirmed, model, [model] { model->confirmAsk(); });
    window->setCentralWidget(main);
    // The window is the size of the screen it shows, no larger and no
    // smaller, and follows it: the window manager offers neither maximize
    // nor resizing.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);

    QMenuBar *bar = HarbrixUI::StandardMenus::build(name, [&delegate] { delegate.showSettings(); }, {}, window);
    window->setMenuBar(bar);
    // Takes the bar's first menu as the application menu that build() created.
    QMenu *app = bar->actions().constFirst()->menu();
    for (QAction *item : app->actions()) {
        if (item->menuRole() == QAction::PreferencesRole)
            item->setObjectName(QStringLiteral("settings"));
    }
    // Where the About item would be, before Settings….
    QAction *settingsGroup = app->actions().constFirst();
    auto *acknowledgements = new QAction(SiteAppCore::TarvockWords::acknowledgements(), app);
    acknowledgements->setObjectName(QStringLiteral("acknowledgements"));
    QObject::connect(acknowledgements, &QAction::triggered, &delegate, &AppDelegate::showAcknowledgements);
    app->insertAction(settingsGroup, acknowledgements);
    app->insertSeparator(settingsGroup);

    auto *file = new QMenu(QApplication::translate("TarvockApp", "&File"), bar);
    HarbrixUI::MenuPalette::follow(file);
    QAction *newFromSite = file->addAction(SiteAppCore::TarvockWords::newFromSite());
    newFromSite->setObjectName(QStringLiteral("newFromSite"));
    newFromSite->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    QObject::connect(newFromSite, &QAction::triggered, &delegate, &AppDelegate::newFromSite);
    // value(1) is the bar's second entry, so File comes right after the application menu. If the
    // bar has only one menu, value returns null and insertMenu appends File at the end.
    bar->insertMenu(bar->actions().value(1), file);
    HarbrixUI::StandardMenus::markLetters(bar);
    return window;
}

void showMainWindow(AppDelegate &delegate, QMainWindow &window)
{
    // The launch sequence runs once, when the window has painted or, for a
    // window that is not shown yet, shortly after start.
    auto launched = std::make_shared<bool>(false);
    const auto finish = [&delegate, launched] {
        if (std::exchange(*launched, true))
            return;
        delegate.finishLaunching();
    };
    window.installEventFilter(new FirstFrame(finish, &window));
    // Covers a window that does not paint. The timer is parented to the delegate, so it never
    // fires after the delegate is gone.
    QTimer::singleShot(std::chrono::milliseconds(500), &delegate, finish);
    window.show();
}

int run(QApplication &app)
{
    QStringList arguments = app.arguments();
    // Drops the program path, leaving only the launch arguments for the hand-over or for the
    // delegate.
    arguments.removeFirst();

    QString bundleId = Platform::Bundle::main().identifier();
    if (bundleId.isEmpty())
        bundleId = AppDelegate::fallbackBundleId;
    SingleInstance instance(bundleId);
    // Ends only when the claim is lost and the holder answers. If the claim is lost and the
    // hand-over fails, this start carries on as an instance of its own.
    if (!instance.claim() && instance.handOver(arguments))
        return 0;

    AppDelegate delegate(arguments, AppDelegate::Services::live());
    QObject::connect(&instance, &SingleInstance::opened, &delegate, &AppDelegate::openedAgain);

    QApplication::setApplicationName(delegate.context().product().name);
    QApplication::setQuitOnLastWindowClosed(true);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            delegate.becameActive();
    });

    // Declared after the delegate, so the window is destroyed first when run returns, while the
    // model its screens point to still exists.
    std::unique_ptr<QMainWindow> window(makeMainWindow(delegate));
    showMainWindow(delegate, *window);
    return app.exec();
}

} // namespace Tarvock::TarvockApp
