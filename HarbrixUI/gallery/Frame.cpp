// The gallery's sheets of the application frame: the settings tabs in both
// layouts and the support report.

#include "Sheets.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/frame/AboutSettingsTab.h"
#include "HarbrixUI/frame/AppContext.h"
#include "HarbrixUI/frame/Diagnostics.h"
#include "HarbrixUI/frame/DiagnosticsSheet.h"
#include "HarbrixUI/frame/GeneralSettingsTab.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsShell.h"
#include "Platform/Log.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace HarbrixUI;

namespace {

// Builds the AppContext once, on the first call, and returns that same instance afterwards, so
// aboutTab and reportSheet share one context. The function-local static is initialised only once
// under the language's own rules.
const AppContext &context()
{
    static const AppContext context = [] {
        HarbrixKit::OwnerConfig config;
        // The info entries use bundle-info style keys; the values are fixed sample text for the
        // gallery.
        config.info = {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Tarvock")},
                       {QStringLiteral("HXBoxName"), QStringLiteral("BrimCask")},
                       {QStringLiteral("HXSupportEmail"), QStringLiteral("help@quelmerid.example")},
                       {QStringLiteral("HXSiteURL"), QStringLiteral("https://quelmerid.example/tarvock")},
                       {QStringLiteral("HXBrimCaskURL"), QStringLiteral("https://quelmerid.example/brimcask")}};
        return AppContext(QStringLiteral("com.quelmerid.harbrix.tarvock"), HarbrixKit::AccentPair::tarvock(), config,
                          {}, false);
    }();
    return context;
}

// Calls that reach nothing: the login item waits for approval.
MacCalls galleryCalls()
{
    // Every slot is an inert lambda: opening and revealing report success, panels return nothing
    // chosen (an empty list or an empty optional), and setting the login item or quitting does
    // nothing.
    MacCalls calls;
    calls.loginStatus = [] { return LoginItem::Status::needsApproval; };
    calls.setLogin = [](bool) {};
    calls.openLoginItems = [] { return false; };
    calls.quit = [] {};
    calls.open = [](const QUrl &) { return true; };
    calls.reveal = [](const QList<QUrl> &) { return true; };
    calls.openPanel = [](const OpenAsk &) { return QList<QUrl>(); };
    calls.savePanel = [](const SaveAsk &) { return std::optional<QUrl>(); };
    return calls;
}

// The common root of the frame sheets. Appearance, offscreen flag, the Tarvock accent and the
// inert calls are set on it before any child is added.
Backdrop *page(Appearance appearance)
{
    auto *root = new Backdrop;
    setAppearance(root, appearance);
    setOffscreen(root, true);
    setAccent(root, Accent(HarbrixKit::AccentPair::tarvock()));
    setMacCalls(root, galleryCalls());
    return root;
}

// The application's own General content, as the settings scene adds it.
QWidget *appsFolderCard()
{
    auto *card = new SettingsCard(std::nullopt);
    card->addRow(new SettingsRow(QStringLiteral("Apps go in"), QStringLiteral("~/Applications/Tarvock")));
    return card;
}

GeneralSettingsTab *generalTab()
{
    return new GeneralSettingsTab({false, true, [] {}}, true, appsFolderCard());
}

AboutSettingsTab *aboutTab()
{
    return new AboutSettingsTab(context(), QStringLiteral("Turns a website into a small Mac app of its own."),
                                std::nullopt, true, {});
}

// Returns at once if the About tab already has its other apps. Otherwise it runs a local event
// loop until otherAppsLoaded fires or 5000 ms pass, whichever comes first, so the sheet waits at
// most five seconds.
void waitForOtherApps(AboutSettingsTab *tab)
{
    if (!tab->otherApps().isEmpty())
        return;
    QEventLoop loop;
    QObject::connect(tab, &AboutSettingsTab::otherAppsLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Four rounds of event processing, each followed by flushing deferred deletes, let layout work and
// deleteLater calls that post further events work through. The root is returned unchanged so
// callers can write return settled(root).
QWidget *settled(QWidget *root)
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return root;
}

} // namespace

QWidget *settingsTabsSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *row = new QHBoxLayout(root);
    row->setContentsMargins(int(Space::xl), int(Space::xl), int(Space::xl), int(Space::xl));
    row->setSpacing(int(Space::xl));
    auto *general = generalTab();
    general->setFixedWidth(440);
    row->addWidget(general, 0, Qt::AlignTop);
    auto *about = aboutTab();
    about->setFixedWidth(480);
    row->addWidget(about, 0, Qt::AlignTop);
    // The sheet is first shown tall enough that neither tab is squeezed. After the other apps
    // arrive and events settle, the height is cut to sizeHint with the width kept at 1000. It is
    // then settled again, because that resize posts more layout work.
    root->resize(1000, 900);
    root->show();
    waitForOtherApps(about);
    settled(root);
    root->resize(1000, root->sizeHint().height());
    return settled(root);
}

QWidget *settingsGlassTabsSheet(Appearance appearance)
{
    Backdrop *root = page(appearance);
    auto *row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList tabs{QStringLiteral("General"), QStringLiteral("About")};
    AboutSettingsTab *about = nullptr;
    // Two shells sit side by side, one with tab 0 (General) selected and one with tab 1 (About).
    // Each gets its tab widgets from its own call of the factory.
    for (const int selected : {0, 1}) {
        auto *shell = new SettingsShell(QStringLiteral("Tarvock"), tabs, selected,
                                        [&about](int tab) -> QWidget * {
                                            if (tab == 0)
                                                return generalTab();
                                            about = aboutTab();
                                            return about;
                                        },
                                        520);
        shell->setFixedWidth(520);
        row->addWidget(shell, 0, Qt::AlignTop);
    }
    // 1040 is two shells of fixed width 520, with zero margins and zero spacing between them.
    root->resize(1040, 1100);
    root->show();
    if (about)
        waitForOtherApps(about);
    settled(root);
    root->resize(1040, root->sizeHint().height());
    return settled(root);
}

QWidget *reportSheet(Appearance appearance)
{
    // Two info lines are written under the context's bundle id, with category "store", before
    // Diagnostics::report is called.
    const Platform::Log log(context().bundleId(), QStringLiteral("store"));
    log.info(QStringLiteral("apps.json unreadable, moved to apps.json.bad: not JSON"));
    log.info(QStringLiteral("block list check: upToDate(12)"));
    Backdrop *root = page(appearance);
    root->resize(560, 480);
    // The sheet, not root, is shown, settled and returned. Root only serves as its parent and
    // carries the appearance, accent and calls.
    auto *sheet = new DiagnosticsSheet(context(), Diagnostics::report(context(), {}), root);
    sheet->show();
    settled(sheet);
    return sheet;
}
