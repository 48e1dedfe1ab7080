/*
 * A scroll view that shows the made apps on one rounded card, with a hairline between rows and the
 * count line below it, but keeps row widgets only where they are needed. setApps indexes the apps
 * by bundle path and keeps the entrance and landing sets by bundle identifier. layoutRows releases
 * rows that are out of view into a spare pool and binds visible rows, reusing spares before making
 * new ones. paintEvent draws the card and its hairlines under the rows. Scrolling, resizing and
 * focus changes all end in layoutRows, which also rebuilds the Tab chain whenever the set of bound
 * rows has changed.
 */
#include "Tarvock/windows/AppList.h"

#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Arrive.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/windows/AppRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace Tarvock {

using namespace HarbrixUI;

namespace {

// One single step of the vertical scroll bar, in pixels.
constexpr int scrollStep = 20;

} // namespace

// The count line is a child of the viewport, so layoutRows can place it below the card and move it
// with the rows.
AppList::AppList(TarvockModel *model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
    , m_count(new TextBlock({}, Font::body13(), Ink::tertiary(), viewport()))
{
    setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(scrollStep);
    // Tab goes to the rows' buttons, which bring their rows into view; the
    // list itself has nothing to show for the focus. It keeps click focus,
    // so the rows' buttons can be chained after it.
    setFocusPolicy(Qt::ClickFocus);
    // The backdrop shows through.
    viewport()->setAutoFillBackground(false);
    // When the focus moves into a row, for example by Tab, that row is scrolled fully into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

// Rows that stay bound keep their own landed flag, and a row whose bundle has left keeps its old
// app until layoutRows finds it at index -1 and releases it. For example, with old ids {a, b} and
// new ids {b, c}, c is added to m_arriving, a is dropped from m_arriving and m_landed, and only b
// keeps its landing. Since m_ids starts empty, every app in the first list arrives.
void AppList::setApps(const QList<SiteAppCore::MadeApp> &apps)
{
    QHash<QString, int> index;
    QSet<QString> ids;
    index.reserve(apps.size());
    for (int at = 0; at < apps.size(); ++at) {
        index.insert(apps.at(at).bundle, at);
        ids.insert(apps.at(at).bundleId);
    }
    m_arriving += ids - m_ids;
    m_arriving &= ids;
    m_landed &= ids;
    m_apps = apps;
    m_index = index;
    m_ids = ids;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        const int at = m_index.value(it.key(), -1);
        if (at >= 0)
            it.value()->setApp(m_apps.at(at), it.value()->landed());
    }
    m_count->setText(SiteAppCore::TarvockWords::appCount(apps.size()));
    // updateRange runs first so that the scroll value layoutRows reads is already clamped to the
    // new content height.
    updateRange();
    layoutRows();
}

// A bound row whose app has left the list is not included.
QList<AppRow *> AppList::rows() const
{
    QList<std::pair<int, AppRow *>> placed;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        const int at = m_index.value(it.key(), -1);
        if (at >= 0)
            placed.append({at, it.value()});
    }
    // Bundle paths are unique, so each index is distinct and the pairs sort by index alone.
    std::sort(placed.begin(), placed.end());
    QList<AppRow *> ordered;
    for (const auto &[at, row] : placed)
        ordered.append(row);
    return ordered;
}

// This moves the view only as far as needed. With a 60-pixel row, a pitch of 61 and a 200-pixel
// viewport at 0, index 3 spans 183 to 243, so the value becomes 43 and the row's bottom meets the
// viewport's bottom.
void AppList::showApp(int index)
{
    if (index < 0 || index >= m_apps.size())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = index * rowPitch();
    const int bottom = top + m_rowHeight;
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

// Scrolling happens first because it calls scrollContentsBy, which lays the rows out and binds the
// target row. The result is false when that row still is not live after this.
bool AppList::focusMore(const QString &bundleId)
{
    const auto found = std::ranges::find(std::as_const(m_apps), bundleId, &SiteAppCore::MadeApp::bundleId);
    if (found == m_apps.cend())
        return false;
    showApp(int(found - m_apps.cbegin()));
    AppRow *row = m_live.value(found->bundle);
    if (!row)
        return false;
    row->moreButton()->setFocus(Qt::OtherFocusReason);
    return true;
}

// The last row has no hairline below it. For example, 3 rows of 60 give 3 × 61 − 1 = 182.
int AppList::cardHeight() const
{
    return m_apps.isEmpty() ? 0 : int(m_apps.size()) * rowPitch() - divider;
}

// The scrollable content is the card, a Space::s gap and the count line wrapped to the viewport's
// width. bind(0) leaves its row hidden, and the next layoutRows shows it.
void AppList::updateRange()
{
    // The first row tells the height of all.
    if (m_rowHeight == 0 && !m_apps.isEmpty())
        m_rowHeight = bind(0)->sizeHint().height();
    const int width = viewport()->width();
    const int content = m_apps.isEmpty() ? 0 : cardHeight() + int(Space::s) + m_count->heightForWidth(width);
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // When the content is shorter than the viewport, the range is 0 to 0 and nothing scrolls.
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

// The rows to bind are those in view plus one more on each side. The pitch is never below the
// divider of 1, so the divisions are always safe. For example, with a pitch of 61, top 300 and a
// 200-pixel viewport, first = 4 − 1 = 3 and last = 500 / 61 + 1 = 9.
void AppList::layoutRows()
{
    const int top = verticalScrollBar()->value();
    const int pitch = rowPitch();
    int first = 0;
    int last = -1;
    if (!m_apps.isEmpty()) {
        first = std::max(0, top / pitch - 1);
        last = std::min(int(m_apps.size()) - 1, (top + viewport()->height()) / pitch + 1);
    }

    // The row holding the keyboard focus stays, out of view too, with its
    // neighbours for Tab and Shift-Tab to reach. A row whose app has left
    // the list (at -1) is wanted nowhere.
    const int focused = focusedIndex();
    const auto wanted = [&](int at) {
        if (at < 0)
            return false;
        return (at >= first && at <= last) || (focused >= 0 && std::abs(at - focused) <= 1);
    };
    // erase returns the next entry, so the loop advances only when a row is kept.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (wanted(m_index.value(it.key(), -1))) {
            ++it;
            continue;
        }
        release(it.value());
        it = m_live.erase(it);
    }
    // The focused row itself is already live because it holds the focus, so only its neighbours
    // are added here.
    QList<int> places;
    for (int at = first; at <= last; ++at)
        places.append(at);
    if (focused >= 0)
        places << focused - 1 << focused + 1;
    for (int at : std::as_const(places)) {
        if (at >= 0 && at < m_apps.size() && !m_live.contains(m_apps.at(at).bundle))
            bind(at);
    }

    // Every row still live has an index at this point, because rows at -1 were released above.
    const int width = viewport()->width();
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it)
        it.value()->setGeometry(0, m_index.value(it.key()) * pitch - top, width, m_rowHeight);
    // The count line sits a Space::s gap below the card's bottom edge.
    m_count->setGeometry(0, cardHeight() + int(Space::s) - top, width, m_count->heightForWidth(width));
    // Rows bound since the last layout show once in place.
    for (AppRow *row : std::as_const(m_live)) {
        if (row->isHidden())
            row->show();
    }
    // The Tab chain is rebuilt only after a bind or a release.
    if (m_tabsStale)
        orderTabs();
}

// Returns -1 when no row holds the focus, or when the focused row's app has left the list.
int AppList::focusedIndex() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return -1;
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        if (it.value()->isAncestorOf(focus))
            return m_index.value(it.key(), -1);
    }
    return -1;
}

// The landing is kept for apps still in the list, so a row bound to that app later does not bump
// again. Any running entrance is deleted. A QPointer that is already null deletes nothing.
void AppList::release(AppRow *row)
{
    const QString &id = row->app().bundleId;
    if (row->landed() && m_ids.contains(id))
        m_landed.insert(id);
    delete m_arrivals.take(row);
    row->hide();
    m_spare.append(row);
    m_tabsStale = true;
}

// A row is reused from the spare pool before a new one is made. rowMade is emitted once per row,
// and rowBound is emitted on every bind. An id removed from m_arriving plays its entrance only
// once.
AppRow *AppList::bind(int index)
{
    const SiteAppCore::MadeApp &app = m_apps.at(index);
    AppRow *row = nullptr;
    if (!m_spare.isEmpty()) {
        row = m_spare.takeLast();
        row->setApp(app, m_landed.contains(app.bundleId));
    } else {
        row = new AppRow(m_model, app, viewport());
        row->hide();
        emit rowMade(row);
    }
    if (m_arriving.remove(app.bundleId))
        m_arrivals.insert(row, arrive(row, index));
    m_live.insert(app.bundle, row);
    m_tabsStale = true;
    emit rowBound(row);
    return row;
}

// The chain starts at the list itself and runs through each row's focusable controls in app order,
// so Tab from the list enters the first bound row.
void AppList::orderTabs()
{
    m_tabsStale = false;
    // Qt leaves the order alone when either side takes no focus.
    QWidget *previous = this;
    for (AppRow *row : rows()) {
        for (QWidget *control : row->tabOrder()) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

// Focus outside the viewport is ignored. If the focus is in the viewport but in no row,
// focusedIndex returns -1 and showApp does nothing.
void AppList::followFocus(QWidget *now)
{
    if (now && viewport()->isAncestorOf(now))
        showApp(focusedIndex());
}

// The card starts at the content's top, -top in viewport coordinates. Painting is skipped when the
// exposed rect does not reach the card.
void AppList::paintEvent(QPaintEvent *event)
{
    if (m_apps.isEmpty())
        return;
    const int top = verticalScrollBar()->value();
    const QRectF card(0, -top, viewport()->width(), cardHeight());
    if (!card.intersects(event->rect()))
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::rounded(card, Radius::card), Surface::card().resolve(this));
    QLinearGradient rim(card.topLeft(), card.bottomLeft());
    rim.setColorAt(0, Surface::cardHighlight().resolve(this));
    rim.setColorAt(1, Surface::cardStroke().resolve(this));
    Shapes::strokeRounded(painter, card, Radius::card, rim, 1);

    const QColor hairline = Surface::hairline().resolve(this);
    const int pitch = rowPitch();
    // Hairlines are drawn only for rows crossing the exposed rect and never below the last row.
    // For example, 3 apps get hairlines after rows 0 and 1.
    const int first = std::max(0, (top + event->rect().top()) / pitch);
    const int last = std::min(int(m_apps.size()) - 2, (top + event->rect().bottom()) / pitch);
    for (int at = first; at <= last; ++at)
        painter.fillRect(QRect(0, at * pitch + m_rowHeight - top, viewport()->width(), divider), hairline);
}

// The width changes the count line's height, and the height changes the page step and the range.
void AppList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    layoutRows();
}

// The offsets are unused. Rows are repositioned by layoutRows rather than the viewport's pixels
// being scrolled, and the card is repainted at its new offset.
void AppList::scrollContentsBy(int, int)
{
    // Rows scrolled into view were there all along: they do not arrive.
    m_arriving.clear();
    layoutRows();
    viewport()->update();
}

} // namespace Tarvock
