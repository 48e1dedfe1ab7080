/*
 * Runs a screen-area pick. pick() creates a promise, and begin() puts a translucent SelectionView
 * over each display; each view's mouse callbacks feed down, drag and up in global coordinates.
 * drag() gives every view the same rectangle shifted into that view's coordinates, so a selection
 * spanning displays appears on each of them. Escape (through an app-wide event filter), a right
 * click, a finished drag, cancel() and destruction all end in finish(). finish() closes the views
 * and resolves the promise later from the event loop.
 */
#include "HarbrixUI/frame/AreaSelector.h"

#include "HarbrixKit/models/ScreenArea.h"
#include "HarbrixUI/look/Fonts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QScreen>
#include <QTimer>

namespace HarbrixUI {

namespace {

// The gap heldInside keeps between a pill and the edges of its bounds.
constexpr qreal margin = 8;
// The lit rectangle stays up a moment, so the caller's capture does not see
// the closing layers.
constexpr int settleMs = 90;

// Clamps the pill to lie margin points inside bounds. The lower limit is applied first, then the
// upper cap. Example: bounds 1000 wide, pill 100 wide at left 950 gives min(max(950, 8), 1000 -
// 100 - 8) = 892. Because the cap is applied last, a pill wider than its bounds ends up pinned by
// the right or bottom edge.
QRectF heldInside(QRectF pill, const QRectF &bounds)
{
    pill.moveLeft(std::min(std::max(pill.left(), bounds.left() + margin), bounds.right() - pill.width() - margin));
    pill.moveTop(std::min(std::max(pill.top(), bounds.top() + margin), bounds.bottom() - pill.height() - margin));
    return pill;
}

void drawPill(QPainter &painter, const QRectF &pill)
{
    // A radius of half the height gives the pill fully round ends.
    const qreal radius = pill.height() / 2;
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18), 1));
    painter.setBrush(QColor::fromRgbF(0.08, 0.08, 0.08, 0.82));
    painter.drawRoundedRect(pill, radius, radius);
}

QFont labelFont()
{
    return Font::system(12, QFont::DemiBold);
}

QFont hintFont()
{
    return Font::system(14, QFont::DemiBold);
}

// The geometry of every screen, which clipped() uses to trim the picked rectangle to the displays.
QList<QRectF> displayFrames()
{
    QList<QRectF> frames;
    for (const QScreen *screen : QGuiApplication::screens())
        frames.append(QRectF(screen->geometry()));
    return frames;
}

} // namespace

SelectionView::SelectionView()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
{
    // Translucency lets the dim path show the desktop beneath. WA_DeleteOnClose makes the close()
    // in finish() free each view.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking off, move events arrive only while a button is held, which is all drag needs.
    setMouseTracking(false);
}

void SelectionView::setLook(const AreaLook &look)
{
    m_look = look;
    update();
}

void SelectionView::setSelection(const std::optional<QRectF> &selection)
{
    m_selection = selection;
    update();
}

void SelectionView::setShowsHint(bool shows)
{
    m_showsHint = shows;
    update();
}

QRectF SelectionView::sizeLabelPill(const QRectF &selection) const
{
    const QSizeF text = QFontMetricsF(labelFont()).size(Qt::TextSingleLine, HarbrixKit::ScreenArea::sizeLabel(selection));
    // The pill is the text plus 8 points of horizontal padding on each side and 4 vertical,
    // matching the insets paintEvent uses for drawText.
    QRectF pill(0, 0, text.width() + 16, text.height() + 8);
    // The pill sits under the selection's bottom-right corner, 8 points below it, and is then
    // pulled back inside the view.
    pill.moveRight(selection.right());
    pill.moveTop(selection.bottom() + 8);
    return heldInside(pill, QRectF(rect()));
}

void SelectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());

    // OddEvenFill makes the selection, which lies inside the outer rect, fill an even number of
    // times, so it stays undimmed.
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(bounds);
    if (m_selection) {
        // The selection is intersected with this view first. When the selection lies on another
        // display the intersection is empty, and this view is dimmed whole.
        const QRectF clear = m_selection->intersected(bounds);
        if (!clear.isEmpty())
            dim.addRect(clear);
    }
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, 0.32));

    // The outline is drawn twice, a 3-point translucent accent glow under a 1-point white line. It
    // is grown by half a point so the lines fall on pixel edges.
    if (m_selection && !m_selection->isEmpty()) {
        const QRectF outline = m_selection->adjusted(-0.5, -0.5, 0.5, 0.5);
        QColor glow = m_look.accent;
        glow.setAlphaF(0.55);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(glow, 3));
        painter.drawRect(outline);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outline);

        const QRectF pill = sizeLabelPill(*m_selection);
        drawPill(painter, pill);
        painter.setFont(labelFont());
        painter.setPen(Qt::white);
        painter.drawText(pill.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignVCenter,
                         HarbrixKit::ScreenArea::sizeLabel(*m_selection));
    }

    // The hint appears only on a view flagged to show it, centred and then clamped inside the
    // view.
    if (m_showsHint && !m_look.hint.isEmpty()) {
        const QSizeF text = QFontMetricsF(hintFont()).size(Qt::TextSingleLine, m_look.hint);
        QRectF pill(0, 0, text.width() + 32, text.height() + 18);
        pill.moveCenter(bounds.center());
        pill = heldInside(pill, bounds);
        drawPill(painter, pill);
        painter.setFont(hintFont());
        painter.setPen(Qt::white);
        painter.drawText(pill.adjusted(16, 9, -16, -9), Qt::AlignLeft | Qt::AlignVCenter, m_look.hint);
    }
}

void SelectionView::mousePressEvent(QMouseEvent *event)
{
    // A right click cancels the pick instead of starting a selection.
    if (event->button() == Qt::RightButton) {
        if (onCancel)
            onCancel();
        return;
    }
    if (event->button() == Qt::LeftButton && onDown)
        onDown(event->globalPosition());
}

void SelectionView::mouseMoveEvent(QMouseEvent *event)
{
    // Uses buttons(), the buttons held, because a move event has no triggering button.
    if ((event->buttons() & Qt::LeftButton) && onDrag)
        onDrag(event->globalPosition());
}

void SelectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onUp)
        onUp(event->globalPosition());
}

void SelectionView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (onCancel)
            onCancel();
        return;
    }
    // Keys other than Escape get QWidget's default handling.
    QWidget::keyPressEvent(event);
}

AreaSelector::AreaSelector(QObject *parent)
    : QObject(parent)
{
}

AreaSelector::~AreaSelector()
{
    // Destroying the selector mid-pick resolves the future with nothing. When no pick is running
    // this does nothing.
    cancel();
}

QList<SelectionView *> AreaSelector::views() const
{
    QList<SelectionView *> views;
    // QPointer drops views that have already been deleted, so only live views are returned.
    for (const QPointer<SelectionView> &view : m_views) {
        if (view)
            views.append(view);
    }
    return views;
}

QFuture<std::optional<QRectF>> AreaSelector::pick(const Look &look)
{
    // A second pick while one runs gets an already finished future holding nullopt, and the
    // running pick is untouched.
    if (m_promise) {
        QPromise<std::optional<QRectF>> refused;
        refused.start();
        refused.addResult(std::nullopt);
        refused.finish();
        return refused.future();
    }
    m_promise = std::make_unique<QPromise<std::optional<QRectF>>>();
    m_promise->start();
    QFuture<std::optional<QRectF>> future = m_promise->future();
    begin(look);
    return future;
}

void AreaSelector::cancel()
{
    finish(std::nullopt);
}

void AreaSelector::begin(const Look &look)
{
    const QPointF mouse = QCursor::pos();
    SelectionView *key = nullptr;
    // The callbacks capture a QPointer, so a view that outlives the selector does nothing when
    // clicked.
    QPointer<AreaSelector> self(this);
    for (QScreen *screen : QGuiApplication::screens()) {
        auto *view = new SelectionView;
        view->setLook(look);
        const QRect frame = screen->geometry();
        // Only the display under the pointer shows the hint, and the first such display becomes
        // the key view below.
        view->setShowsHint(QRectF(frame).contains(mouse));
        view->onDown = [self](QPointF p) { if (self) self->down(p); };
        view->onDrag = [self](QPointF p) { if (self) self->drag(p); };
        view->onUp = [self](QPointF p) { if (self) self->up(p); };
        view->onCancel = [self] { if (self) self->finish(std::nullopt); };
        view->setScreen(screen);
        view->setGeometry(frame);
        m_views.append(view);
        if (!key && QRectF(frame).contains(mouse))
            key = view;
    }
    for (SelectionView *view : views())
        view->show();
    // The user is about to press Escape or drag here, so the layer under the
    // pointer takes the keyboard for the pick's short life.
    if (key) {
        key->activateWindow();
        key->setFocus();
    }
    // The app-wide filter catches Escape even when focus is not on a selection view.
    qApp->installEventFilter(this);
}

bool AreaSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        finish(std::nullopt);
        // Returning true consumes the Escape so no other object handles it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AreaSelector::down(QPointF point)
{
    // A press records the start and hides every hint. drag(point) then sets an initial selection
    // straight away.
    m_start = point;
    for (SelectionView *view : views())
        view->setShowsHint(false);
    drag(point);
}

void AreaSelector::drag(QPointF point)
{
    // Moves with no recorded press are ignored.
    if (!m_start)
        return;
    const QRectF area = HarbrixKit::ScreenArea::rect(*m_start, point);
    for (SelectionView *view : views())
        view->setSelection(area.translated(-QPointF(view->geometry().topLeft())));
}

void AreaSelector::up(QPointF point)
{
    // A release with no recorded press ends the pick with nothing.
    if (!m_start) {
        finish(std::nullopt);
        return;
    }
    const QRectF area = HarbrixKit::ScreenArea::rect(*m_start, point);
    // A drag that isBigEnough rejects ends the pick with nothing.
    if (!HarbrixKit::ScreenArea::isBigEnough(area)) {
        finish(std::nullopt);
        return;
    }
    // The result may still be nothing if clipped() finds the area on no display.
    finish(HarbrixKit::ScreenArea::clipped(area, displayFrames()));
}

void AreaSelector::finish(const std::optional<QRectF> &result)
{
    // Once the promise has been taken this returns at once, so overlapping endings (Escape,
    // cancel, destructor) do nothing more.
    if (!m_promise)
        return;
    // Ownership moves into a shared_ptr that the timer lambda copies. m_promise becomes null at
    // once, so isPicking() is false and a new pick may start, while the promise lives until it is
    // resolved.
    std::shared_ptr<QPromise<std::optional<QRectF>>> promise(m_promise.release());
    qApp->removeEventFilter(this);
    for (SelectionView *view : views())
        view->close();
    m_views.clear();
    m_start.reset();
    const auto resolve = [promise, result] {
        promise->addResult(result);
        promise->finish();
    };
    // Finished from the event loop, after the layers are gone.
    QTimer::singleShot(result ? settleMs : 0, qApp, resolve);
}

} // namespace HarbrixUI
