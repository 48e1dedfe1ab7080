#include "Tarvock/windows/BrowseWindow.h"

#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/KeepOnScreen.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "SiteAppCore/webcontent/ShellWords.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <chrono>
#include <functional>
#include <utility>

namespace Tarvock {
namespace {

const QString frameKey = QStringLiteral("Tarvock Browse");
// How far a new window sits from the last open one.
constexpr QPoint cascadeStep(22, 22);
// The engine's code for a load that was cancelled, also by the policy below.
constexpr int abortedCode = -3;
// The engine's code for a redirect it refused to follow to a scheme of this
// machine's (file:, javascript:, data:): cancelled as the policy would.
constexpr int unsafeRedirectCode = -311;

// How long after a person's click or key press in the page a link may
// still hand its address to the system.
constexpr std::chrono::milliseconds gestureTime(1000);

// Decides every navigation: the page's own schemes load inside; a link of
// another scheme that a person activated is handed to the system, never a
// local resource. Scripts, redirects and frames hand nothing over.
class BrowsePage : public QWebEnginePage
{
public:
    BrowsePage(QWebEngineProfile *profile, std::function<void(const QUrl &)> openOutside)
        : QWebEnginePage(profile)
        , m_openOutside(std::move(openOutside))
    {
    }

    // Set from the start of a page's own navigation until it commits or
    // ends: an outside address arriving meanwhile came by a redirect, which
    // the engine reports with the click that began it.
    bool navigating = false;

    // A person clicked or pressed a key in the page. The engine reports a
    // script's click() on a link as a link click too; only this tells them apart.
    void noteInput() { m_gesture.setRemainingTime(gestureTime); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || scheme.isEmpty())
            return false;
        if (BrowseWindow::opensInside(scheme)) {
            if (isMainFrame)
                navigating = true;
            return true;
        }
        if (type == NavigationTypeLinkClicked && !navigating && !m_gesture.hasExpired()
            && !BrowseWindow::isLocal(scheme) && m_openOutside) {
            // One hand-off per gesture.
            m_gesture = QDeadlineTimer();
            m_openOutside(url);
        }
        return false;
    }

private:
    std::function<void(const QUrl &)> m_openOutside;
    QDeadlineTimer m_gesture; // expired until a person's input
};

// Input a person gives the page, as the window system delivers it.
bool isPersonsInput(const QEvent *event)
{
    if (!event->spontaneous())
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// The address bar: a ring in the accent while it has the focus, as the kit's
// text fields show it.
class AddressField final : public QLineEdit
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        if (!hasFocus())
            return;
        constexpr qreal ringWidth = 2;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        HarbrixUI::Shapes::strokeRounded(painter, QRectF(rect()), HarbrixUI::Radius::chip,
                                         HarbrixUI::accentOf(this).top.resolve(this), ringWidth);
    }
};

QString escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

} // namespace

BrowseWindow::BrowseWindow(const QUrl &url, HarbrixUI::MacCalls calls)
    : m_calls(std::move(calls))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The whole window carries the application's accent: its menus light
    // their items with it, and the address bar rings with it.
    HarbrixUI::setAccent(this, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
    // No storage name: an off-the-record profile, in memory and this window's own.
    m_profile = new QWebEngineProfile(this);
    m_page = new BrowsePage(m_profile, [this](const QUrl &outside) {
        // What the desktop does not take is said at the window's foot until the next page.
        if (m_calls.open && !m_calls.open(outside))
            statusBar()->showMessage(SiteAppCore::TarvockWords::nothingOpensLink(outside.toDisplayString()));
    });
    // Failures get this window's own page. Every other scheme reaches the
    // policy below, which answers it and never lets the engine open it.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    m_view = new QWebEngineView;
    m_view->setPage(m_page);
    // The engine's widget that takes the page's input comes and goes with
    // the page's renderer; each one is watched for a person's input.
    m_view->installEventFilter(this);
    for (QObject *child : m_view->children())
        child->installEventFilter(this);
    m_address = new AddressField;

    resize(1100, 760);
    setMinimumSize(480, 320);
    setCentralWidget(m_view);
    setUnifiedTitleAndToolBarOnMac(true);

    m_address->setPlaceholderText(SiteAppCore::TarvockWords::address());
    m_address->setAccessibleName(SiteAppCore::TarvockWords::address());
    m_address->setMinimumWidth(280);
    m_address->setMaximumWidth(640);
    m_address->installEventFilter(this);
    connect(m_address, &QLineEdit::returnPressed, this, &BrowseWindow::go);
    // The menus made for a right click: the address bar's, the page's and
    // the tool bar's.
    HarbrixUI::MenuPalette::followMenusOf(m_address);
    HarbrixUI::MenuPalette::followMenusOf(m_view);
    HarbrixUI::MenuPalette::followMenusOf(this);
    buildToolbar();

    const auto key = [this](const QKeySequence &keys, std::function<void()> effect) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, std::move(effect));
        addAction(action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        m_address->setFocus(Qt::ShortcutFocusReason);
        m_address->selectAll();
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { reload(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [this] { back(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [this] { forward(); });

    connect(m_view, &QWebEngineView::urlChanged, this, [this] {
        static_cast<BrowsePage *>(m_page)->navigating = false;
        showPage();
        validateItems();
    });
    connect(m_view, &QWebEngineView::titleChanged, this, &BrowseWindow::showPage);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        showLoading(true);
        if (auto *bar = findChild<QStatusBar *>())
            bar->clearMessage();
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this] {
        showLoading(false);
        validateItems();
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, &BrowseWindow::loadingChanged);
    // A link asking for a new window opens in this one; a script or frame
    // asking without a person's click is refused.
    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        if (request.isUserInitiated())
            load(request.requestedUrl());
    });

    placeWindow();
    load(url);
    showPage();
    validateItems();
}

BrowseWindow::~BrowseWindow()
{
    openWindows().removeOne(this);
    // The page must go before its profile.
    delete m_view;
    delete m_page;
}

QList<BrowseWindow *> &BrowseWindow::openWindows()
{
    static QList<BrowseWindow *> windows;
    return windows;
}

void BrowseWindow::buildToolbar()
{
    auto *bar = addToolBar(QStringLiteral("browse"));
    bar->setObjectName(QStringLiteral("browse"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto item = [this, bar](const QString &words, QStyle::StandardPixmap icon, void (BrowseWindow::*act)()) {
        auto *action = bar->addAction(style()->standardIcon(icon), words);
        action->setToolTip(words);
        connect(action, &QAction::triggered, this, act);
        return action;
    };
    const auto space = [bar] {
        auto *spacer = new QWidget;
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        bar->addWidget(spacer);
    };
    m_back = item(SiteAppCore::ShellWords::back(), QStyle::SP_ArrowBack, &BrowseWindow::back);
    m_forward = item(SiteAppCore::ShellWords::forward(), QStyle::SP_ArrowForward, &BrowseWindow::forward);
    space();
    bar->addWidget(m_address);
    space();
    m_reload = item(SiteAppCore::ShellWords::reload(), QStyle::SP_BrowserReload, &BrowseWindow::reload);
}

void BrowseWindow::placeWindow()
{
    const QByteArray saved = QSettings().value(frameKey).toByteArray();
    if (saved.isEmpty() || !restoreGeometry(saved)) {
        if (const QScreen *screen = QApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    const QList<BrowseWindow *> &open = openWindows();
    const QScreen *screen = open.isEmpty() ? this->screen() : open.last()->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QRect frame = frameGeometry();
    const bool fits = frame.width() <= room.width() && frame.height() <= room.height();
    if (!open.isEmpty()) {
        frame.moveTopLeft(open.last()->frameGeometry().topLeft() + cascadeStep);
        // A cascade that would leave the screen starts again at its top left.
        if (fits && !room.contains(frame))
            frame.moveTopLeft(room.topLeft());
    } else if (!room.isEmpty()) {
        frame = HarbrixUI::KeepOnScreen::placed(frame, QMargins(), room);
    }
    move(frame.topLeft());
    m_placed = true;
    saveFrame();
}

void BrowseWindow::saveFrame() const
{
    if (m_placed)
        QSettings().setValue(frameKey, saveGeometry());
}

void BrowseWindow::load(const QUrl &url)
{
    m_view->load(url);
}

void BrowseWindow::go()
{
    const std::optional<QUrl> url = SiteAppCore::siteURL(m_address->text());
    if (!url) {
        QApplication::beep();
        return;
    }
    load(*url);
    m_view->setFocus(Qt::OtherFocusReason);
}

void BrowseWindow::back()
{
    m_view->back();
}

void BrowseWindow::forward()
{
    m_view->forward();
}

void BrowseWindow::reload()
{
    if (m_loading)
        m_view->stop();
    else
        m_view->reload();
}

void BrowseWindow::showPage()
{
    const QUrl url = m_view->url();
    // Typed text is kept while the field is being edited.
    if (!(m_address->hasFocus() && m_address->isModified()))
        m_address->setText(url.isEmpty() ? QString() : url.toString());
    // The engine gives the address as the title of a page without one.
    QString title = m_view->title();
    if (title == url.toString() || title == url.toString(QUrl::RemoveScheme).mid(2))
        title.clear();
    if (title.isEmpty())
        title = url.host();
    if (title.isEmpty())
        title = SiteAppCore::TarvockWords::address();
    setWindowTitle(title);
}

void BrowseWindow::showLoading(bool loading)
{
    m_loading = loading;
    const QString words = loading ? SiteAppCore::TarvockWords::stop() : SiteAppCore::ShellWords::reload();
    m_reload->setText(words);
    m_reload->setToolTip(words);
    m_reload->setIcon(style()->standardIcon(loading ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
}

void BrowseWindow::validateItems()
{
    m_back->setEnabled(m_view->history()->canGoBack());
    m_forward->setEnabled(m_view->history()->canGoForward());
}

void BrowseWindow::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
        static_cast<BrowsePage *>(m_page)->navigating = false;
    // A server's own error page is shown as it is; cancelled loads show nothing.
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus
        || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain || info.errorCode() == abortedCode
        || info.errorCode() == unsafeRedirectCode)
        return;
    m_view->setHtml(errorPage(info.errorString()), info.url());
}

QString BrowseWindow::errorPage(const QString &description)
{
    return QStringLiteral("<!doctype html><meta name=\"color-scheme\" content=\"light dark\">"
                          "<body style=\"font: 13px -apple-system; margin: 0; height: 100vh; display: grid; "
                          "place-content: center; text-align: center; color: GrayText\">"
                          "<p style=\"font-size: 15px; color: CanvasText; margin: 0 0 6px\">")
        + escaped(SiteAppCore::TarvockWords::cantOpenPage()) + QStringLiteral("</p>") + escaped(description)
        + QStringLiteral("</body>");
}

bool BrowseWindow::opensInside(const QString &scheme)
{
    static const QStringList inside{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("about"),
                                    QStringLiteral("blob"), QStringLiteral("data")};
    return inside.contains(scheme.toLower());
}

bool BrowseWindow::isLocal(const QString &scheme)
{
    static const QStringList local{QStringLiteral("file"),       QStringLiteral("qrc"),
                                   QStringLiteral("filesystem"), QStringLiteral("view-source"),
                                   QStringLiteral("chrome"),     QStringLiteral("chrome-extension"),
                                   QStringLiteral("devtools"),   QStringLiteral("javascript")};
    return local.contains(scheme.toLower());
}

void BrowseWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    QMainWindow::closeEvent(event);
}

void BrowseWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    saveFrame();
}

void BrowseWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    saveFrame();
}

bool BrowseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    else if (watched->parent() == m_view && isPersonsInput(event))
        static_cast<BrowsePage *>(m_page)->noteInput();
    if (watched == m_address && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        const QUrl url = m_view->url();
        m_address->setText(url.isEmpty() ? QString() : url.toString());
        m_view->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace Tarvock
