/*
 * Runs the application's launch and what the system hands it later. Services holds every outside
 * action as a std::function, so live() wires the real ones and tests pass others. finishLaunching
 * runs updates, agent registration, edit watching, staging cleanup, pack checks and opening the
 * launch addresses, in that order. Edit requests reach the model from an "--edit" argument, from a
 * later start or from a distributed notification. The settings window is placed over the main
 * window and made again after each close.
 */
#include "Tarvock/app/AppDelegate.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/frame/AppContext.h"
#include "Platform/Bundle.h"
#include "Platform/DistributedNotification.h"
#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/agent/PasskeyAgent.h"
#include "Tarvock/app/TarvockApp.h"
#include "Tarvock/model/PackChecks.h"
#include "Tarvock/model/Updater.h"
#include "Tarvock/windows/OpenBrowseWindow.h"
#include "Tarvock/windows/SettingsWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QtConcurrent>

#include <algorithm>

namespace Tarvock {

void tellBrowseProblem(const QString &problem)
{
    // open() returns at once without blocking the caller, and WA_DeleteOnClose frees the box when
    // it is dismissed.
    auto *box = new QMessageBox(QMessageBox::Warning, QApplication::translate("Tarvock", "Can't Open the Address"),
                                QApplication::translate("Tarvock", "Tarvock can't show web pages right now."),
                                QMessageBox::Ok);
    box->setObjectName(QStringLiteral("browseProblem"));
    box->setInformativeText(problem + u' ' + QApplication::translate("Tarvock", "Installing Tarvock again may help."));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

namespace {

// The application's main window while it is on show; else the window in
// front, if any.
QWidget *windowToOpenOver()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The main window is found by object name, and a hidden main window is passed over.
        if (window->objectName() == QLatin1String(TarvockApp::mainWindowId) && window->isVisible())
            return window;
    }
    // This may be null. placeOverMainWindow then leaves the window where Qt puts it.
    return QApplication::activeWindow();
}

// Puts `window` over the middle of the main window, as a desktop's settings
// window opens, and keeps it on that window's screen.
void placeOverMainWindow(QWidget *window)
{
    const QWidget *over = windowToOpenOver();
    if (!over)
        return;
    // The size is fixed from the content first so that centring uses the real size.
    window->adjustSize();
    QRect placed(QPoint(), window->size());
    placed.moveCenter(over->geometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the window inside the screen's free area. For example, with an area from 0 to 1919
        // and a width of 800, a left of 1500 becomes 1120. std::max keeps the upper bound no lower
        // than the lower one, so a window wider than the screen goes to the left edge.
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() + 1 - placed.width())));
        placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() + 1 - placed.height())));
    }
    // The geometry of a window is that of its content, inside the frame the
    // desktop draws, like the main window's centre above.
    window->setGeometry(placed);
}

} // namespace

AppDelegate::Services AppDelegate::Services::live()
{
    Services services;
    // Called only so that the shared updater is created and starts.
    services.startUpdates = [] { (void)Updater::shared(); };
    services.syncAgentRegistration = &PasskeyAgent::syncAgentRegistration;
    services.makeModel = [](QObject *parent) {
        TarvockModel *model = TarvockModel::live(parent);
        model->ruleHelper = [] { PackChecks::shared().runRuleHelper(); };
        return model;
    };
    services.startFilterChecks = [](std::function<void()> onGallery) { PackChecks::shared().start(std::move(onGallery)); };
    services.currentGallery = &PackChecks::currentGallery;
    services.activate = [] {
        // This is the active window, or else the first top-level widget; with neither, nothing
        // happens.
        if (QWidget *window = QApplication::activeWindow() ? QApplication::activeWindow()
                                                            : QApplication::topLevelWidgets().value(0)) {
            window->raise();
            window->activateWindow();
        }
    };
    services.updater = [] { return &Updater::shared(); };
    services.calls = HarbrixUI::MacCalls::live();
    // The calls object is captured by value, so the browse action does not depend on this Services
    // value staying alive.
    services.browse = [calls = services.calls](const QUrl &url) {
        if (const std::optional<QString> problem = openBrowseWindow(url, calls))
            tellBrowseProblem(*problem);
    };
    return services;
}

AppDelegate::AppDelegate(const QStringList &arguments, Services services, QObject *parent)
    : QObject(parent)
    , m_arguments(arguments)
    , m_services(std::move(services))
{
    QString bundleId = Platform::Bundle::main().identifier();
    // The context always gets a non-empty identifier.
    if (bundleId.isEmpty())
        bundleId = fallbackBundleId;
    m_context = std::make_unique<HarbrixUI::AppContext>(bundleId, HarbrixKit::AccentPair::tarvock(),
                                                        HarbrixKit::OwnerConfig::main(), arguments, false);
}

AppDelegate::~AppDelegate()
{
    // m_settings is a QPointer, so it is already null when the window deleted itself on close, and
    // deleting null does nothing.
    delete m_settings;
}

TarvockModel &AppDelegate::model()
{
    // The model is parented to this object, so it lives as long as the delegate.
    if (!m_model)
        m_model = m_services.makeModel(this);
    return *m_model;
}

void AppDelegate::finishLaunching()
{
    m_services.startUpdates();
    m_services.syncAgentRegistration();
    watchEditRequests();
    TarvockModel &made = model();
    removeStaleStaging(made);
    // The callback reads the current gallery each time it runs and hands it to the model.
    m_services.startFilterChecks([this, &made] { made.setGallery(m_services.currentGallery()); });
    // Addresses handed to this start open as those of a later start do.
    openBrowseWindows(addressesIn(m_arguments));
}

// A Make that was killed leaves its staging folder, perhaps with a half-made
// bundle, in an apps folder; it goes at the next start, off the GUI thread.
void AppDelegate::removeStaleStaging(const TarvockModel &made)
{
    QStringList folders{made.folder()};
    folders.append(made.earlierFolders());
    (void)QtConcurrent::run([builder = made.builder(), folders] {
        for (const QString &folder : folders)
            builder.removeStaleStaging(folder);
    });
}

void AppDelegate::watchEditRequests()
{
    const qsizetype edit = m_arguments.indexOf(QStringLiteral("--edit"));
    // The first "--edit" counts only when an app name follows it.
    if (edit >= 0 && edit + 1 < m_arguments.size())
        model().editApp(m_arguments.at(edit + 1));

    m_editObserver = new Platform::DistributedObserver(SiteAppCore::ShellConfig::editNotificationName(), this);
    // The observer is a child of this object, so it stops with the delegate.
    connect(m_editObserver, &Platform::DistributedObserver::received, this, [this](const QString &object) {
        // A notification without an object names no app.
        if (!object.isEmpty())
            editFromNotification(object);
    });
}

void AppDelegate::editFromNotification(const QString &bundleId)
{
    model().editApp(bundleId);
    m_services.activate();
}

void AppDelegate::openBrowseWindows(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        // The scheme is compared in lower case, so "HTTPS:" also opens. Without a browse service
        // nothing opens.
        const QString scheme = url.scheme().toLower();
        if ((scheme == u"http" || scheme == u"https") && m_services.browse)
            m_services.browse(url);
    }
}

QList<QUrl> AppDelegate::addressesIn(const QStringList &arguments)
{
    // Only the first "--edit" counts; what follows it names an app.
    const qsizetype edit = arguments.indexOf(QStringLiteral("--edit"));
    QList<QUrl> urls;
    // For example, {"--edit", "app", "site.test", "-v"} keeps only site.test. openBrowseWindows
    // then skips it, because it has no scheme.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (edit >= 0 && (i == edit || i == edit + 1))
            continue;
        if (!arguments.at(i).startsWith(u'-'))
            urls.append(QUrl(arguments.at(i), QUrl::StrictMode));
    }
    return urls;
}

void AppDelegate::openedAgain(const QStringList &arguments)
{
    const qsizetype edit = arguments.indexOf(QStringLiteral("--edit"));
    // Unlike a notification, an "--edit" here also brings the application to the front twice, once
    // in editFromNotification and again below.
    if (edit >= 0 && edit + 1 < arguments.size())
        editFromNotification(arguments.at(edit + 1));
    openBrowseWindows(addressesIn(arguments));
    m_services.activate();
}

void AppDelegate::becameActive()
{
    // Starts the responsiveness probes under this label with 10 as their count setting, each time
    // the application becomes active.
    m_probes.start(QStringLiteral("Tarvock came to the front"), 10);
}

void AppDelegate::newFromSite()
{
    model().showGallery();
}

void AppDelegate::showSettings()
{
    if (!m_settings) {
        // The settings get no updater when the service is unset.
        m_settings = new SettingsWindow(*m_context, &model(), m_services.updater ? m_services.updater() : nullptr);
        // Made again on each opening, on the tab chosen last.
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
        placeOverMainWindow(m_settings);
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

SettingsWindow *AppDelegate::settingsWindow() const
{
    return m_settings;
}

void AppDelegate::showAcknowledgements()
{
    const QString licenses = Platform::Bundle::main().resource(QStringLiteral("LICENSES"), QStringLiteral("txt"));
    // Without a bundled licenses file nothing happens. Only a failed open leaves a notice on the
    // model.
    if (!licenses.isEmpty() && !m_services.calls.open(QUrl::fromLocalFile(licenses)))
        model().setNotice(TarvockModel::couldntOpen(SiteAppCore::TarvockWords::acknowledgements(), licenses));
}

} // namespace Tarvock
