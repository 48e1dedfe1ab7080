/*
 * Keeps a scroll area exactly as tall as its content until a cap derived from the screens, then
 * lets it scroll. The content sits in a holder widget. Layout requests on the holder, resizes and
 * added or removed screens all lead to remeasure. Remeasure measures the content at the viewport's
 * width, decides whether it overflows, and then sets the bottom padding, the scroll bar policy,
 * the fixed height and the fade mask in that order. m_measuring guards against re-entry, because
 * setting the fixed height resizes the area and resizeEvent calls remeasure again.
 */
#include "HarbrixUI/windows/TabScroll.h"

#include "HarbrixUI/controls/GlassScrollBar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

TabScroll::TabScroll(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
    , m_holder(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(m_holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setWidget(m_holder);
    // The backdrop behind shows through.
    viewport()->setAutoFillBackground(false);
    m_holder->setAutoFillBackground(false);
    // Layout changes inside the content reach the holder as LayoutRequest events, which
    // eventFilter turns into a queued remeasure.
    m_holder->installEventFilter(this);
    // Starts one pixel tall until the first measure; remeasure never sets a height below 1 either.
    setFixedHeight(1);
    connect(qApp, &QGuiApplication::screenAdded, this, &TabScroll::remeasure);
    connect(qApp, &QGuiApplication::screenRemoved, this, &TabScroll::remeasure);
    if (content)
        setContent(content);
}

void TabScroll::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    // Deleting the old widget also takes it out of the holder's layout, so the layout only ever
    // holds the current content.
    delete m_content;
    m_content = content;
    if (content)
        m_holder->layout()->addWidget(content);
    // New content starts scrolled to its top.
    verticalScrollBar()->setValue(0);
    remeasure();
}

qreal TabScroll::capFor(const QList<qreal> &visibleHeights)
{
    if (visibleHeights.isEmpty())
        return largestCap;
    const qreal smallest = *std::min_element(visibleHeights.cbegin(), visibleHeights.cend());
    // Example: screens with 1080 and 768 available points give 768 - 160 = 608, which is lowered
    // to the 600 cap; a single 700-point screen gives 540.
    return std::min(smallest - screenMargin, largestCap);
}

qreal TabScroll::cap()
{
    QList<qreal> heights;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        heights.append(screen->availableGeometry().height());
    return capFor(heights);
}

void TabScroll::remeasure()
{
    // Setting the fixed height below triggers resizeEvent, which would measure again from inside
    // this call.
    if (m_measuring)
        return;
    m_measuring = true;
    const qreal limit = cap();
    const int width = viewport()->width();
    const qreal content = contentHeight(width);
    // Overflowing adds room below the content, which the next measure sees:
    // content just under the cap keeps scrolling until it shrinks past that
    // room.
    for (int pass = 0; pass < 3; ++pass) {
        // Example with the 600 cap: content of 610 starts without overflow, measures 610, and
        // turns overflow on; the second pass measures 610 + 32 = 642, still over, so the loop
        // stops. Three passes bound any back and forth.
        m_measured = content + (m_overflow ? overflowPadding : 0);
        const bool overflow = m_measured > limit;
        if (overflow == m_overflow)
            break;
        m_overflow = overflow;
    }
    m_holder->layout()->setContentsMargins(0, 0, 0, m_overflow ? int(overflowPadding) : 0);
    setVerticalScrollBarPolicy(m_overflow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Example: measuring 642 under a 600 limit gives a height of 600; a measure of 0 gives 1.
    setFixedHeight(int(std::ceil(std::min(limit, std::max(m_measured, 1.0)))));
    updateFade();
    m_measuring = false;
}

bool TabScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_holder && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &TabScroll::remeasure, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

void TabScroll::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    remeasure();
}

void TabScroll::wheelEvent(QWheelEvent *event)
{
    // Without overflow the wheel event is left for the parent, so an outer view can scroll
    // instead.
    if (!m_overflow) {
        event->ignore();
        return;
    }
    QScrollArea::wheelEvent(event);
}

qreal TabScroll::contentHeight(int width) const
{
    if (!m_content)
        return 0;
    if (m_content->hasHeightForWidth())
        return m_content->heightForWidth(width);
    return m_content->sizeHint().height();
}

void TabScroll::updateFade()
{
    // Without overflow no mask is applied, and the whole viewport stays opaque.
    if (!m_overflow) {
        viewport()->setGraphicsEffect(nullptr);
        return;
    }
    auto *mask = qobject_cast<QGraphicsOpacityEffect *>(viewport()->graphicsEffect());
    if (!mask) {
        mask = new QGraphicsOpacityEffect(viewport());
        viewport()->setGraphicsEffect(mask);
    }
    const qreal bottom = viewport()->height();
    // The mask fades over the last 24 points: with a 600-point viewport, it is opaque down to 576
    // and transparent at 600.
    QLinearGradient gradient(0, bottom - fade, 0, bottom);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::transparent);
    mask->setOpacity(1);
    mask->setOpacityMask(gradient);
}

} // namespace HarbrixUI
