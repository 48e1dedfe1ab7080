/*
 * Places and runs a floating rounded window beside a tray icon. show measures the content, picks
 * the icon's screen, chooses below or above the icon, clamps the window into the free area and
 * animates it in. It records the edge that must stay put in m_edge, and the event filter keeps
 * that edge fixed as the content resizes or the window is moved. The panel closes on Escape, on
 * losing activation unless the click was on the icon, or on a workspace switch, whose watcher
 * lives only while the panel is shown.
 */
#include "HarbrixUI/frame/MenuBarPanel.h"

#include "HarbrixUI/frame/WorkspaceWatch.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/windows/HostedPanel.h"
#include "HarbrixUI/windows/PanelMotion.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

namespace HarbrixUI {

namespace {

constexpr qreal cornerRadius = 24;
// belowIcon is the gap between icon and panel, and also the top inset when no icon is known;
// screenMargin keeps the panel off the area's side edges.
constexpr int belowIcon = 6;
constexpr int screenMargin = 8;

QPainterPath roundedShape(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

// The one-point edge drawn over the content.
class EdgeOverlay final : public QWidget
{
public:
    explicit EdgeOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Surface::cardStroke().resolve(this), 1));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is inset by half a pixel so the one-pixel pen lands on whole pixels inside
        // the widget.
        painter.drawPath(roundedShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

} // namespace

// The panel's window: floating, rounded, and answering Escape.
class MenuWindow final : public QWidget
{
public:
    explicit MenuWindow(QWidget *content)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_content(content)
        , m_edge(new EdgeOverlay(this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

    std::function<void()> onEscape;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The content is cut to the rounded shape; the edge hides the cut's steps.
        m_content->setMask(QRegion(roundedShape(QRectF(m_content->rect())).toFillPolygon().toPolygon()));
        m_edge->setGeometry(rect());
        // Raised after each resize so the edge stays above the content, which was added before it
        // was.
        m_edge->raise();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            if (onEscape)
                onEscape();
            // Escape is consumed even without a handler, so it never reaches the parent.
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QWidget *m_content;
    QWidget *m_edge;
};

MenuBarPanel::MenuBarPanel(QSystemTrayIcon *item, QWidget *content, QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_panel(new MenuWindow(content))
    , m_motion(new PanelMotion(this))
{
    m_panel->onEscape = [this] { close(); };
    m_panel->installEventFilter(this);
    // Invalid or empty tray geometry counts as unknown, as does a tray icon already deleted, since
    // m_item is a QPointer.
    iconGeometry = [this]() -> std::optional<QRect> {
        if (!m_item)
            return std::nullopt;
        const QRect geometry = m_item->geometry();
        if (!geometry.isValid() || geometry.isEmpty())
            return std::nullopt;
        return geometry;
    };
}

MenuBarPanel::~MenuBarPanel()
{
    // The window has no parent, so the panel deletes it; the content, reparented into its layout,
    // goes with it.
    delete m_panel;
}

QWidget *MenuBarPanel::shownPanel() const
{
    return m_shown ? m_panel : nullptr;
}

void MenuBarPanel::show()
{
    const QSize size = HostedPanel::measure(m_panel);
    const std::optional<QRect> icon = iconGeometry ? iconGeometry() : std::nullopt;
    QScreen *screen = icon ? QGuiApplication::screenAt(icon->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);

    int x;
    int top;
    if (icon) {
        // E.g. icon at x 1000, 24 wide, panel 300 wide: x = 1000 + 12 - 150 = 862, centring the
        // panel on the icon before clamping.
        x = icon->left() + icon->width() / 2 - size.width() / 2;
        const int below = icon->bottom() + 1 + belowIcon;
        const int above = icon->top() - belowIcon;
        // Below while it fits; above when only above fits, as with a tray at the
        // screen's bottom, or when neither fits and above has more room.
        const bool roomBelow = below + size.height() <= visible.bottom() + 1;
        const bool roomAbove = above - size.height() >= visible.top();
        // E.g. free area y 0..1079, icon top 1050 and bottom 1073, panel 400 high: below = 1080
        // fails, above = 1044 and 1044 - 400 >= 0, so the panel opens above with top 644.
        m_above = !roomBelow && (roomAbove || above - visible.top() > visible.bottom() + 1 - below);
        top = m_above ? above - size.height() : below;
    } else {
        m_above = false;
        x = visible.right() + 1 - size.width();
        top = visible.top() + belowIcon;
    }
    // Keeps an 8-point margin at both sides; when the panel is wider than the area less both
    // margins, the right bound wins.
    x = std::min(std::max(x, visible.left() + screenMargin), visible.right() + 1 - size.width() - screenMargin);
    // Vertically there is no margin, and when the panel is taller than the area the top bound
    // wins.
    top = std::max(std::min(top, visible.bottom() + 1 - size.height()), visible.top());
    // Below the icon the top edge is kept; above it, the bottom edge, which topFor later holds
    // fixed.
    m_edge = m_above ? top + size.height() : top;
    m_panel->setGeometry(x, top, size.width(), size.height());
    m_shown = true;
    m_motion->show(m_panel, 0.96, QPointF(0.5, m_above ? 1 : 0), true, ReduceMotion::of(m_panel).system);
    // The watcher exists only while shown; close deletes it, so each show after a close makes a
    // new one.
    if (!m_spaces) {
        m_spaces = new WorkspaceWatch({}, this);
        connect(m_spaces, &WorkspaceWatch::switched, this, &MenuBarPanel::close);
    }
}

int MenuBarPanel::topFor(int height) const
{
    return m_above ? m_edge - height : m_edge;
}

void MenuBarPanel::close()
{
    // A second close does nothing, so onClose runs once per shown period.
    if (!m_shown)
        return;
    m_shown = false;
    delete m_spaces;
    m_spaces = nullptr;
    m_motion->dismiss(m_panel, ReduceMotion::of(m_panel).system);
    if (onClose)
        onClose();
}

void MenuBarPanel::escape()
{
    // Goes through the same handler as the Escape key, so replacing onEscape changes both.
    if (m_panel->onEscape)
        m_panel->onEscape();
}

bool MenuBarPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events are only watched, never eaten: every path returns false.
    if (watched != m_panel || !m_shown)
        return false;
    if (event->type() == QEvent::WindowDeactivate) {
        // A click on the status icon is left to the host's own action.
        const std::optional<QRect> icon = iconGeometry ? iconGeometry() : std::nullopt;
        // Either button held with the pointer inside the icon's rectangle counts as a click on it.
        const bool onIcon = icon && icon->contains(QCursor::pos())
                            && (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton));
        if (!onIcon)
            close();
    } else if (event->type() == QEvent::LayoutRequest) {
        // Content that changed its size grows or shrinks the panel away from the icon.
        const QSize size = HostedPanel::fitted(QSizeF(m_panel->sizeHint()));
        // The x position is kept and only the top moves, to the edge recorded at show.
        if (size != m_panel->size())
            m_panel->setGeometry(m_panel->x(), topFor(size.height()), size.width(), size.height());
    } else if (event->type() == QEvent::Move && m_panel->y() != topFor(m_panel->height())) {
        m_panel->move(m_panel->x(), topFor(m_panel->height()));
    }
    return false;
}

} // namespace HarbrixUI
