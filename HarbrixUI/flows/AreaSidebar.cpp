/*
 * Keeps one AreaTile per area in a fixed-width column and keeps the tiles in step with a selection
 * binding. setAreas reuses tiles by id, reorders them, gives the first nine Ctrl+digit claims and
 * deletes the tiles of areas that are gone. Frames of the icon tiles are reported to `m_tileFrame`
 * in dock-space coordinates, but only when they change. The reports are triggered by moves,
 * resizes and shows of the tiles, of their icons, of the sidebar and of every ancestor up to the
 * dock space, which watchAncestors keeps watched as the parents change.
 */
#include "HarbrixUI/flows/AreaSidebar.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/flows/AreaTile.h"
#include "HarbrixUI/look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

AreaSidebar::AreaSidebar(const QList<FlowArea> &areas, Binding<QString> *selection, QWidget *dockSpace,
                         TileFrame tileFrame, QWidget *parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_dockSpace(dockSpace)
    , m_tileFrame(std::move(tileFrame))
{
    setFixedWidth(columnWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(Space::s), 0, int(Space::s));
    column->setSpacing(int(Space::xs));
    // Tiles are inserted before this trailing stretch, so they stack from the top.
    column->addStretch();
    // Every change of the bound id restyles the tiles.
    connect(selection, &BindingSignals::changed, this, &AreaSidebar::follow);
    setAreas(areas);
    watchAncestors();
}

void AreaSidebar::setAreas(const QList<FlowArea> &areas)
{
    m_areas = areas;
    auto *column = static_cast<QVBoxLayout *>(layout());
    QHash<QString, QPointer<AreaTile>> kept;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const FlowArea &area = areas[i];
        // take removes the entry, so the tiles still in `m_tiles` after the loop belong to areas
        // that are gone.
        AreaTile *tile = m_tiles.take(area.id);
        if (tile) {
            tile->setArea(area);
            // Taken out and put back at index `i`, so a reordered area moves with its tile.
            column->removeWidget(tile);
        } else {
            tile = new AreaTile(area, this);
            // Moves and resizes of the tile or its icon change the icon's frame in the dock space.
            tile->installEventFilter(this);
            tile->iconTile()->installEventFilter(this);
            connect(tile, &QAbstractButton::clicked, this, [this, id = area.id] { pick(id); });
        }
        column->insertWidget(int(i), tile, 0, Qt::AlignHCenter);
        kept.insert(area.id, tile);
        // Ctrl+1 to Ctrl+9 pick the first nine.
        qDeleteAll(tile->findChildren<KeyClaim *>(QString(), Qt::FindDirectChildrenOnly));
        if (i < 9)
            new KeyClaim(tile, KeyClaim::Rank::window, {QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i))},
                         [tile] { tile->click(); });
    }
    // The QPointer is null if the tile was already destroyed.
    for (const QPointer<AreaTile> &gone : std::as_const(m_tiles))
        delete gone;
    m_tiles = kept;
    follow();
}

AreaTile *AreaSidebar::tileOf(const QString &id) const
{
    return m_tiles.value(id);
}

QString AreaSidebar::spoken(const std::optional<AreaBusy> &busy)
{
    if (!busy)
        return {};
    // A share that is no number says only that work goes on.
    if (busy->kind == AreaBusy::Kind::unknown || !std::isfinite(busy->share))
        return HarbrixKit::Copy::Flow::working();
    return HarbrixKit::Copy::Flow::busy(qint64(std::round(busy->share * 100)));
}

qreal AreaSidebar::stripFill(double share)
{
    constexpr qreal full = 24;
    constexpr qreal least = 3;
    // std::clamp would pass NaN straight through, since every comparison with it is false.
    if (std::isnan(share))
        return least;
    // For example, 0.5 fills 12 pixels, 0.05 is raised to 3, and 1.5 is capped at 24.
    return std::clamp(full * share, least, full);
}

void AreaSidebar::pick(const QString &id)
{
    if (m_selection)
        m_selection->set(id);
}

void AreaSidebar::follow()
{
    // Without a binding this is a null string.
    const QString selected = m_selection ? m_selection->value() : QString();
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        if (*it)
            (*it)->setSelected(it.key() == selected);
    }
}

bool AreaSidebar::eventFilter(QObject *watched, QEvent *event)
{
    // A tile's frame in the dock space changes when the tile, its icon or
    // anything between the sidebar and the dock space moves.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        reportFrames();
        break;
    // A reparented ancestor changes the chain, so it is rebuilt.
    case QEvent::ParentChange:
        watchAncestors();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool AreaSidebar::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // The sidebar's own new parent means a new chain and possibly new frames.
        watchAncestors();
        reportFrames();
    }
    return QWidget::event(event);
}

void AreaSidebar::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    reportFrames();
}

void AreaSidebar::watchAncestors()
{
    // Filters on widgets that no longer lie between are removed before the chain is rebuilt.
    for (const QPointer<QWidget> &ancestor : std::as_const(m_ancestors)) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_ancestors.clear();
    if (!m_dockSpace)
        return;
    // The dock space itself isn't watched, because its own moves leave coordinates inside it
    // unchanged; if it is not an ancestor, every ancestor up to the window is watched.
    for (QWidget *ancestor = parentWidget(); ancestor && ancestor != m_dockSpace; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_ancestors.append(ancestor);
    }
}

void AreaSidebar::reportFrames()
{
    if (!m_dockSpace || !m_tileFrame)
        return;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        // Hidden tiles are skipped and reported once a Show event arrives.
        if (!*it || !(*it)->isVisible())
            continue;
        QWidget *icon = (*it)->iconTile();
        const QRectF frame(icon->mapTo(m_dockSpace, QPoint()), QSizeF(icon->size()));
        // A missing id yields an empty rect, which a 40 by 32 icon frame never equals, so the
        // first sight is always reported.
        if (m_reported.value(it.key()) == frame)
            continue;
        m_reported.insert(it.key(), frame);
        m_tileFrame(it.key(), frame);
    }
}

void AreaSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = Surface::control().resolve(this);
    // The control surface at half its alpha, with a one-pixel hairline on the right edge.
    fill.setAlphaF(fill.alphaF() * 0.5f);
    painter.fillRect(rect(), fill);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), Surface::hairline().resolve(this));
}

} // namespace HarbrixUI
