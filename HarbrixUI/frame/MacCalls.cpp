/*
 * Builds the one live MacCalls value, whose operations reach the desktop, and lets widgets carry
 * another value through their environment. Each live operation first passes a description to
 * refuseUnderTestHost, so under the test host the process stops before any desktop effect.
 * liveHandle makes the live value once, on first use, behind a shared pointer. live() and
 * macCallsOf hand out copies, and callsKey falls back to that handle where a widget has none set.
 */
#include "HarbrixUI/frame/MacCalls.h"

#include "HarbrixUI/frame/SettingsPrograms.h"
#include "HarbrixUI/look/Env.h"
#include "Platform/TestHost.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace HarbrixUI {

namespace {

using CallsHandle = std::shared_ptr<const MacCalls>;

void refuseUnderTestHost(const QString &what)
{
    Platform::TestHost::stopIfActive(what.toUtf8().constData());
}

bool openLive(const QUrl &url)
{
    refuseUnderTestHost(QStringLiteral("open ") + url.toDisplayString());
    // System Settings addresses mean nothing to the desktop's URL handler.
    if (url.scheme().startsWith(QLatin1String("x-apple.")))
        return SettingsPrograms::run(SettingsPrograms::forPane(url, SettingsPrograms::installed));
    return QDesktopServices::openUrl(url);
}

// The file manager selects the items; without one their folders open.
bool revealLive(const QList<QUrl> &urls)
{
    refuseUnderTestHost(QStringLiteral("Show in Finder"));
    if (urls.isEmpty())
        return true;
    QStringList uris;
    for (const QUrl &url : urls)
        uris.append(url.toString(QUrl::FullyEncoded));
    // Asks the freedesktop file manager over the session bus to select the items; URIs go fully
    // encoded and the startup id argument is left empty.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Waits at most 3000 ms; an error or a timeout instead of a normal reply falls through to
    // opening folders.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // The fallback opens each distinct parent folder of the local files in first-seen order;
    // non-local URLs are dropped, so a list of only those reports false.
    QStringList folders;
    for (const QUrl &url : urls) {
        const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
        if (url.isLocalFile() && !folders.contains(folder))
            folders.append(folder);
    }
    bool shown = !folders.isEmpty();
    for (const QString &folder : folders)
        shown = QDesktopServices::openUrl(QUrl::fromLocalFile(folder)) && shown;
    return shown;
}

// Windows close the way the user would close them, so their close gates
// are asked; the loop ends only when none stayed open.
void quitLive()
{
    refuseUnderTestHost(QStringLiteral("Quit"));
    // Without a QApplication there are no widget windows to ask, so the event loop quits at once.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::closeAllWindows();
        // One window still visible, such as one whose close was refused, cancels the quit.
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                return;
        }
    }
    QCoreApplication::quit();
}

MacCalls makeLive()
{
    MacCalls calls;
    calls.isLive = true;
    calls.loginStatus = [] {
        refuseUnderTestHost(QStringLiteral("open at login, read"));
        return LoginItem::status();
    };
    calls.setLogin = [](bool on) { LoginItem::setMainApp(on); };
    calls.openLoginItems = [] {
        refuseUnderTestHost(QStringLiteral("Login Items"));
        return LoginItem::openSettings();
    };
    calls.quit = quitLive;
    calls.open = openLive;
    calls.reveal = revealLive;
    calls.openPanel = [](const OpenAsk &ask) {
        refuseUnderTestHost(QStringLiteral("the open panel"));
        QFileDialog dialog(QApplication::activeWindow());
        return runOpenPanel(dialog, ask);
    };
    calls.savePanel = [](const SaveAsk &ask) {
        refuseUnderTestHost(QStringLiteral("the save panel"));
        QFileDialog dialog(QApplication::activeWindow());
        return runSavePanel(dialog, ask);
    };
    // Only the live value gets the system pasteboard; a default MacCalls keeps the in-memory one.
    calls.pasteboard = std::make_shared<SystemPasteboard>();
    return calls;
}

const CallsHandle &liveHandle()
{
    // Every copy of the live value shares this one pasteboard pointer.
    static const CallsHandle handle = std::make_shared<const MacCalls>(makeLive());
    return handle;
}

const EnvKey<CallsHandle> callsKey{[] { return liveHandle(); }};

} // namespace

MacCalls MacCalls::live()
{
    return *liveHandle();
}

Pasteboard &MacCalls::board() const
{
    if (isLive)
        refuseUnderTestHost(QStringLiteral("the general pasteboard"));
    return *pasteboard;
}

void MacCalls::guardModel(bool isLive)
{
    if (isLive && Platform::TestHost::isActive())
        qFatal("a model under the test host holds the live system calls: pass recording ones");
}

MacCalls macCallsOf(const QWidget *widget)
{
    return *Env::value(widget, callsKey);
}

void setMacCalls(QWidget *widget, const MacCalls &calls)
{
    // A fresh shared copy is stored, so later changes to the caller's value do not reach the
    // widget.
    Env::set(widget, callsKey, std::make_shared<const MacCalls>(calls));
}

} // namespace HarbrixUI
