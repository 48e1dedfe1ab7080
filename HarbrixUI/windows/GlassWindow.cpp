/*
 * Hosts a content widget in a window that is kept between shows, whose closes pass a CloseGate and
 * whose height follows the content. show makes the EscapeWindow on first use, builds content once
 * per hosting and queues a measurement. The filter on the content queues it again on layout
 * requests and resizes, and fitHeight applies the result through fitted. An accepted close emits
 * closing, which reaches closed: it disposes of the content, ends the hosting so the next show
 * builds anew, and runs the stored onClose once.
 */
#include "HarbrixUI/windows/GlassWindow.h"

#include "HarbrixUI/controls/KeyClaim.h"
#include "Platform/TestHost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

namespace HarbrixUI {

EscapeWindow::EscapeWindow(CloseGate *gate, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_gate(gate)
{
    // Ctrl+W and the platform's other Close bindings go through close(), so they pass the gate
    // like any user close.
    new KeyClaim(this, KeyClaim::Rank::window, QKeySequence::keyBindings(QKeySequence::Close), [this] { close(); });
}

void EscapeWindow::closeUngated()
{
    // closeEvent runs inside close() and reads this flag; it is reset right after, so later user
    // closes are gated again.
    m_ungated = true;
    close();
    m_ungated = false;
}

void EscapeWindow::keyPressEvent(QKeyEvent *event)
{
    constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
        | Qt::MetaModifier | Qt::KeypadModifier;
    if (closesOnEscape && event->key() == Qt::Key_Escape && !(event->modifiers() & held)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EscapeWindow::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window shown and emits nothing, so GlassWindow keeps its content
    // and callbacks.
    if (!m_ungated && !m_gate->allows()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closing();
}

void EscapeWindow::mousePressEvent(QMouseEvent *event)
{
    // A left press that reaches the window itself, untaken by any child, hands the drag to the
    // system; if startSystemMove fails, the press is handled as usual.
    if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

GlassWindow::GlassWindow(bool resizable, bool closesOnEscape, QObject *parent)
    : QObject(parent)
    , m_resizable(resizable)
    , m_closesOnEscape(closesOnEscape)
{}

GlassWindow::~GlassWindow()
{
    delete m_window;
}

void GlassWindow::show(const QString &title, QSize size, std::function<void()> onClose,
                       std::function<bool()> shouldClose, const MakeContent &content)
{
    if (onClose)
        m_onClose = std::move(onClose);
    // A veto stays until another replaces it.
    if (shouldClose)
        m_gate.ask = std::move(shouldClose);
    if (!m_window)
        make(size);
    // A show while already hosting only retitles, shows and raises the window; an empty factory or
    // a null result still counts as hosted, with nothing added.
    if (!m_hosted) {
        m_hosted = true;
        m_content = content ? content(m_window) : nullptr;
        if (m_content) {
            m_window->layout()->addWidget(m_content);
            m_content->installEventFilter(this);
        }
    }
    m_window->setWindowTitle(title);
    m_window->show();
    m_window->raise();
    if (!Platform::TestHost::isActive())
        m_window->activateWindow();
    measureContent();
}

bool GlassWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

void GlassWindow::close()
{
    if (m_window)
        m_window->closeUngated();
}

void GlassWindow::fitHeight(qreal height)
{
    if (m_resizable || !m_window || height <= 0)
        return;
    QScreen *screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    std::optional<QRectF> visible;
    if (screen) {
        // Room for the desktop's title bar and border stays on screen too.
        const QMargins frame(m_window->geometry().left() - m_window->frameGeometry().left(),
                             m_window->geometry().top() - m_window->frameGeometry().top(),
                             m_window->frameGeometry().right() - m_window->geometry().right(),
                             m_window->frameGeometry().bottom() - m_window->geometry().bottom());
        visible = QRectF(screen->availableGeometry().marginsRemoved(frame));
    }
    if (const std::optional<QRectF> frame = fitted(QRectF(m_window->geometry()), height, visible)) {
        const QRect next = frame->toRect();
        // The window is fixed-size, so its fixed size must change first; setGeometry alone would
        // be held to the old height.
        m_window->setFixedSize(next.size());
        m_window->setGeometry(next);
    }
}

std::optional<QRectF> GlassWindow::fitted(const QRectF &frame, qreal height, const std::optional<QRectF> &visible)
{
    // E.g. height 300.2, visible area top 200 and height 700 (bottom 900), frame top 750 and
    // height 280: target is 301, top is min(750, 900 - 301) = 599, then max(599, 200) = 599, so
    // the window moves up.
    qreal target = std::ceil(height);
    if (visible)
        target = std::min(target, visible->height());
    if (std::abs(frame.height() - target) <= 0.5)
        return std::nullopt;
    // The top edge stays; near the screen's bottom the window moves up.
    qreal top = frame.top();
    if (visible) {
        top = std::min(top, visible->bottom() - target);
        top = std::max(top, visible->top());
    }
    return QRectF(frame.x(), top, frame.width(), target);
}

bool GlassWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        measureContent();
    return QObject::eventFilter(watched, event);
}

void GlassWindow::make(QSize size)
{
    // No Qt parent: the window is top-level and deleted by this object's destructor, and the gate
    // it points to lives in this object.
    m_window = new EscapeWindow(&m_gate);
    m_window->closesOnEscape = m_closesOnEscape;
    if (m_resizable)
        m_window->resize(size);
    else
        m_window->setFixedSize(size);
    auto *host = new QVBoxLayout(m_window);
    host->setContentsMargins(0, 0, 0, 0);
    // The content sets no size on the window; fitHeight alone does.
    host->setSizeConstraint(QLayout::SetNoConstraint);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    connect(m_window, &EscapeWindow::closing, this, &GlassWindow::closed);
}

void GlassWindow::closed()
{
    // Released once the event that closed the window is done with it.
    if (QWidget *content = m_content.data()) {
        content->hide();
        content->deleteLater();
    }
    m_content = nullptr;
    m_hosted = false;
    // The callback is taken out before it runs, so it runs once per close, and an onClose that
    // calls show again can store a new one.
    const std::function<void()> onClose = std::exchange(m_onClose, {});
    if (onClose)
        onClose();
}

void GlassWindow::measureContent()
{
    if (m_measureQueued || m_resizable)
        return;
    m_measureQueued = true;
    // Coalesced: one fit after the content's layout settles.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_measureQueued = false;
            if (!m_content)
                return;
            // The height for the content's current width when it supports height-for-width;
            // otherwise its size hint's height.
            const int width = m_content->width();
            fitHeight(m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                     : m_content->sizeHint().height());
        },
        Qt::QueuedConnection);
}

} // namespace HarbrixUI
