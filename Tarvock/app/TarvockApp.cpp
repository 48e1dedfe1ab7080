#include "Tarvock/app/TarvockApp.h"

#include "HarbrixUI/frame/AppContext.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/app/AppDelegate.h"
#include "Tarvock/app/SingleInstance.h"
#include "Platform/Bundle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

namespace Tarvock::TarvockApp {

namespace {

// Tells a waiting launcher (the start-up benchmark) when the main window
// first painted, when it asks for it through the environment.
class FirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fputs("first frame\n", stderr);
            std::fflush(stderr);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

QMainWindow *makeMainWindow(AppDelegate &delegate)
{
    auto *window = new QMainWindow;
    window->setObjectName(QLatin1String(mainWindowId));
    window->setWindowTitle(delegate.context().product().name);
    window->resize(720, 520);

    QMenu *file = window->menuBar()->addMenu(QApplication::translate("TarvockApp", "&File"));
    QAction *newFromSite = file->addAction(SiteAppCore::TarvockWords::newFromSite());
    newFromSite->setObjectName(QStringLiteral("newFromSite"));
    newFromSite->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    QObject::connect(newFromSite, &QAction::triggered, &delegate, &AppDelegate::newFromSite);

    QMenu *help = window->menuBar()->addMenu(QApplication::translate("TarvockApp", "&Help"));
    QAction *acknowledgements = help->addAction(SiteAppCore::TarvockWords::acknowledgements());
    acknowledgements->setObjectName(QStringLiteral("acknowledgements"));
    QObject::connect(acknowledgements, &QAction::triggered, &delegate, &AppDelegate::showAcknowledgements);
    return window;
}

int run(QApplication &app)
{
    QStringList arguments = app.arguments();
    arguments.removeFirst();

    QString bundleId = Platform::Bundle::main().identifier();
    if (bundleId.isEmpty())
        bundleId = AppDelegate::fallbackBundleId;
    SingleInstance instance(bundleId);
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

    std::unique_ptr<QMainWindow> window(makeMainWindow(delegate));
    if (qEnvironmentVariableIsSet("TARVOCK_FIRST_FRAME"))
        window->installEventFilter(new FirstFrame(window.get()));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QTimer::singleShot(0, &delegate, &AppDelegate::finishLaunching);
    return app.exec();
}

} // namespace Tarvock::TarvockApp
