/*
 * Lays out the gallery heading with its group menu, a scrolling sheet of cells, an empty-state
 * text and the description line, and keeps them in step with the model. The model's gallery,
 * group, field and hover signals call the follow methods, which rebuild the menu, reload the
 * suggestions, size the sheet and place cells. Cells are recycled: placeCells keeps one per entry
 * near the view, keyed by id, and parks the rest in a spare list. Keys reach the grid through an
 * event filter on the sheet, which holds the real focus while m_focused names the cell that shows
 * it.
 */
#include "Tarvock/windows/GalleryGrid.h"

#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/controls/MenuChip.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Arrive.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/GalleryCell.h"
#include "Tarvock/windows/GalleryLine.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;
using SiteAppCore::GalleryPack;

namespace {

// Rows made beyond those in view, above and below, so a short scroll finds
// its cells ready.
constexpr int spareRows = 1;

// One row's pitch, a cell plus the gap under it: a 92-pixel cell gives 100.
int rowHeight()
{
    return GalleryCell::cellHeight() + GalleryGrid::rowSpacing;
}

} // namespace

GalleryGrid::GalleryGrid(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_heading(new QHBoxLayout)
    , m_area(new QWidget)
    , m_scroll(new QScrollArea)
    , m_sheet(new QWidget)
    , m_empty(new TextBlock(Words::noSiteByName(), Font::body13(), Ink::secondary()))
    , m_line(new GalleryLine)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::m));

    m_heading->setSpacing(0);
    auto *title = new TextBlock(Words::startFromSite(), Font::headline15(), Ink::primary());
    title->setHeading(true);
    m_heading->addWidget(title, 0, Qt::AlignVCenter);
    m_heading->addStretch(1);
    column->addLayout(m_heading);

    auto *areaColumn = new QVBoxLayout(m_area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Only the sheet takes focus, and only through Tab; its filter turns keys into moves between
    // cells.
    m_sheet->setFocusPolicy(Qt::TabFocus);
    m_sheet->installEventFilter(this);
    m_scroll->setWidget(m_sheet);
    // The scroll area paints its page by default; the backdrop shows through here.
    m_sheet->setAutoFillBackground(false);
    // A viewport resize changes how many rows are in view, so it places cells again.
    m_scroll->viewport()->installEventFilter(this);
    areaColumn->addWidget(m_scroll, 1);
    m_empty->setAlignment(Qt::AlignHCenter);
    m_empty->setContentsMargins(0, int(Space::xl), 0, 0);
    areaColumn->addWidget(m_empty);
    areaColumn->addStretch(0);
    column->addWidget(m_area, 1);
    arrive(m_area, 0);

    column->addWidget(m_line);

    // Scrolling brings other rows into view.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &GalleryGrid::placeCells);
    connect(model, &TarvockModel::fieldChanged, this, &GalleryGrid::followSuggestions);
    connect(model, &TarvockModel::galleryGroupChanged, this, &GalleryGrid::followGroup);
    connect(model, &TarvockModel::galleryChanged, this, &GalleryGrid::followGallery);
    connect(model, &TarvockModel::galleryHoverChanged, this, &GalleryGrid::followHover);
    connect(model, &TarvockModel::galleryPlatesChanged, this, [this] {
        for (GalleryCell *cell : std::as_const(m_cells))
            cell->update();
    });
    // Builds the menu and, through followGroup and followSuggestions, the first cells.
    followGallery();
}

QList<GalleryCell *> GalleryGrid::cells() const
{
    QList<GalleryCell *> ordered;
    // Walking the suggestions gives the cells in display order; the hash has none.
    for (const GalleryPack::Entry &entry : m_suggestions) {
        if (GalleryCell *cell = m_cells.value(entry.id))
            ordered.append(cell);
    }
    return ordered;
}

GalleryCell *GalleryGrid::cellFor(const QString &id) const
{
    return m_cells.value(id);
}

// A new gallery brings new groups: the menu is made again for them.
void GalleryGrid::followGallery()
{
    // Without a gallery the menu holds only the all-sites item.
    m_groupNames = m_model->gallery() ? m_model->gallery()->pack.groups() : QStringList();
    QStringList titles;
    for (const QString &group : std::as_const(m_groupNames))
        titles.append(Words::groupTitle(group));
    auto *menu = new MenuChip(Words::allSites(),
                              {MenuChip::Section{std::nullopt, {Words::allSites()}}, MenuChip::Section{std::nullopt, titles}},
                              0, {});
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(menu, &MenuChip::chosen, this, [this](int index) {
        // Index 0 is the all-sites item and later indexes map to m_groupNames one back, so the
        // third item selects the second group.
        m_model->setGalleryGroup(index == 0 ? std::nullopt : std::optional(m_groupNames.value(index - 1)));
    });
    if (m_groups) {
        // Replacing in place keeps the menu's spot in the heading; deleteLater removes the old one
        // only once control is back in the event loop.
        m_heading->replaceWidget(m_groups, menu);
        // Its menu may be open.
        m_groups->hide();
        m_groups->deleteLater();
    } else {
        m_heading->addWidget(menu, 0, Qt::AlignVCenter);
    }
    m_groups = menu;
    // The menu comes before the sheet in the Tab order.
    setTabOrder(menu, m_sheet);
    followGroup();
}

void GalleryGrid::followGroup()
{
    // No group selects index 0, the all-sites item; the group at position 2 of m_groupNames
    // selects index 3.
    const std::optional<QString> &group = m_model->galleryGroup();
    // A group the gallery does not have selects nothing.
    m_groups->setSelectedIndex(!group ? 0 : m_groupNames.contains(*group) ? int(m_groupNames.indexOf(*group)) + 1 : -1);
    followSuggestions();
}

void GalleryGrid::followSuggestions()
{
    m_suggestions = m_model->gallerySuggestions();
    // m_indexOf maps each id to its place in the suggestions; a repeated id keeps its last index.
    m_indexOf.clear();
    m_indexOf.reserve(m_suggestions.size());
    for (int index = 0; index < m_suggestions.size(); ++index)
        m_indexOf.insert(m_suggestions.at(index).id, index);

    const bool empty = m_suggestions.isEmpty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    // Rows round up: 17 suggestions in 8 columns take 3 rows, and with a 100-pixel pitch the sheet
    // is 3 × 100 − 8 = 292 high, without spacing under the last row.
    const int rows = int((m_suggestions.size() + columns - 1) / columns);
    m_sheet->setFixedHeight(std::max(0, rows * rowHeight() - rowSpacing));
    // Cells are placed before focus and hover are shown, so the cells now on the sheet receive
    // both.
    placeCells();
    showFocus();
    followHover();
}

void GalleryGrid::followHover()
{
    const std::optional<QString> &hover = m_model->galleryHover();
    // A hovered id that is no longer among the suggestions gives −1 and blanks the line.
    const int index = hover ? m_indexOf.value(*hover, -1) : -1;
    m_line->setEntry(index < 0 ? std::nullopt : std::optional(m_suggestions.at(index)));
    // Every placed cell repaints, since whether it is lit depends on the hover id.
    for (GalleryCell *cell : std::as_const(m_cells))
        cell->update();
}

QRect GalleryGrid::cellRect(int index) const
{
    // Columns are at most 84 wide, narrower on a narrow sheet, and the block is centred. On a
    // 700-wide sheet: width 84, left (700 − 672) / 2 = 14, and index 9 (row 1, column 1) sits at x
    // 14 + 84 + 2 = 100.
    const int width = std::min(columnWidth, m_sheet->width() / columns);
    const int left = (m_sheet->width() - width * columns) / 2;
    const int column = index % columns;
    const int row = index / columns;
    return {left + column * width + (width - GalleryCell::labelWidth) / 2, row * rowHeight(), GalleryCell::labelWidth,
            GalleryCell::cellHeight()};
}

// Cells exist only for the rows in view and a spare row on either side;
// cells that scroll away wait to show other entries.
void GalleryGrid::placeCells()
{
    // top and bottom bound the visible band in sheet pixels; the height is held to at least 1, so
    // a viewport not yet sized still counts one row.
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + std::max(m_scroll->viewport()->height(), 1);
    const int rows = int((m_suggestions.size() + columns - 1) / columns);
    // With top 250, a 300-high viewport and 100-pixel rows, rows 1 to 6 are made, if the list has
    // that many. With no suggestions lastRow is −1, the range is empty and every cell goes to the
    // spares.
    const int firstRow = std::max(0, top / rowHeight() - spareRows);
    const int lastRow = std::min(rows - 1, bottom / rowHeight() + spareRows);
    const int first = firstRow * columns;
    const int end = std::min(int(m_suggestions.size()), (lastRow + 1) * columns);

    // Cells still wanted are taken back by id; the rest are hidden and parked in m_spare, which is
    // used before any new cell is made.
    QHash<QString, GalleryCell *> leaving = std::exchange(m_cells, {});
    m_cells.reserve(std::max(0, end - first));
    for (int index = first; index < end; ++index) {
        if (GalleryCell *kept = leaving.take(m_suggestions.at(index).id))
            m_cells.insert(m_suggestions.at(index).id, kept);
    }
    for (GalleryCell *cell : std::as_const(leaving)) {
        cell->hide();
        m_spare.append(cell);
    }
    for (int index = first; index < end; ++index) {
        const GalleryPack::Entry &entry = m_suggestions.at(index);
        GalleryCell *cell = m_cells.value(entry.id);
        if (!cell) {
            // A reused cell gets its new entry through setEntry, which drops its cached icon
            // because the id differs.
            cell = m_spare.isEmpty() ? new GalleryCell(m_model, m_sheet) : m_spare.takeLast();
            m_cells.insert(entry.id, cell);
        }
        cell->setEntry(entry);
        cell->setFocusShown(entry.id == m_focused);
        cell->setGeometry(cellRect(index));
        cell->show();
    }
}

void GalleryGrid::setFocused(const std::optional<QString> &id)
{
    // The sheet becomes the real focus widget first, even when the id is unchanged, so its filter
    // sees the keys that follow.
    if (id && !m_sheet->hasFocus())
        m_sheet->setFocus(Qt::OtherFocusReason);
    if (id == m_focused)
        return;
    // before is kept so that clearing the focus clears only a hover this focus set; a pointer
    // hovering another cell keeps its own.
    const std::optional<QString> before = std::exchange(m_focused, id);
    showFocus();
    if (id) {
        if (const int index = m_indexOf.value(*id, -1); index >= 0)
            scrollToShow(cellRect(index));
        // An inactive window's focus moves nothing the user sees.
        if (isActiveWindow())
            m_model->setGalleryHover(id);
    } else if (m_model->galleryHover() == before) {
        m_model->setGalleryHover(std::nullopt);
    }
}

// By the least amount that shows the whole cell.
void GalleryGrid::scrollToShow(const QRect &cell)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int height = m_scroll->viewport()->height();
    // Above the view, the cell's top aligns with the top edge; below it, its bottom aligns with
    // the bottom edge. QRect::bottom is one less than top plus height, hence the +1: a cell at y
    // 300 and 92 high, in a 250-high view, scrolls to 142.
    if (cell.top() < bar->value())
        bar->setValue(cell.top());
    else if (cell.bottom() + 1 > bar->value() + height)
        bar->setValue(cell.bottom() + 1 - height);
}

void GalleryGrid::showFocus()
{
    for (GalleryCell *cell : std::as_const(m_cells))
        cell->setFocusShown(cell->entry().id == m_focused);
}

void GalleryGrid::step(int by)
{
    if (m_suggestions.isEmpty())
        return;
    // With no cell focused, any move focuses the first suggestion.
    const int index = m_focused ? m_indexOf.value(*m_focused, -1) : -1;
    if (index < 0) {
        setFocused(m_suggestions.first().id);
        return;
    }
    // Moves are clamped, not wrapped: with 10 entries, Down from index 3 lands on 9, and Right on
    // the last entry stays there.
    const int next = std::clamp(index + by, 0, int(m_suggestions.size()) - 1);
    setFocused(m_suggestions.at(next).id);
}

// True when the key was used.
bool GalleryGrid::sheetKey(int key, Qt::KeyboardModifiers modifiers)
{
    // −1 when no cell is focused or the focused id has left the suggestions.
    const int index = m_focused ? m_indexOf.value(*m_focused, -1) : -1;
    // Arrow keys are always taken, even with no suggestions, so they never leave the grid.
    switch (key) {
    case Qt::Key_Left:
        step(-1);
        return true;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_Up:
        step(-columns);
        return true;
    case Qt::Key_Down:
        step(columns);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a focused cell these keys go on to other handlers.
        if (index < 0)
            return false;
        // Hands over a copy rather than a reference into m_suggestions, as the cell's own click
        // handler does.
        m_model->startFromGalleryEntry(GalleryPack::Entry(m_suggestions.at(index)));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab steps through the cells, then on out of the grid.
        const bool back = key == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier);
        // Tab past the last cell, Shift-Tab before the first, or either key with no focused cell
        // returns false, so Qt moves the focus out of the grid.
        const int next = index + (back ? -1 : 1);
        if (index < 0 || next < 0 || next >= m_suggestions.size())
            return false;
        setFocused(m_suggestions.at(next).id);
        return true;
    }
    default:
        return false;
    }
}

bool GalleryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is watched only for resizes; its other events go to the base filter.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        placeCells();
    if (watched != m_sheet)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A focused cell takes Return as a focused button does, ahead of
        // the window's claims and a screen's default button.
        if (m_focused && ReturnKey::is(*static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt deliver Return to the sheet as a key press instead
            // of firing a shortcut.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys that sheetKey leaves return false and go on to the sheet.
        return sheetKey(key->key(), key->modifiers());
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Tab in focuses the first cell and Shift-Tab the last; other reasons, or a cell already
        // focused, leave m_focused as it is.
        if (!m_focused && !m_suggestions.isEmpty() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            setFocused(reason == Qt::TabFocusReason ? m_suggestions.first().id : m_suggestions.last().id);
        break;
    }
    case QEvent::FocusOut:
        // A window that goes to the back keeps its focused cell.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
            setFocused(std::nullopt);
        break;
    case QEvent::Resize:
        // The sheet's width sets where the columns sit, so a resize places the cells again.
        placeCells();
        break;
    default:
        break;
    }
    return false;
}

bool GalleryGrid::event(QEvent *event)
{
    // Moving into a window puts the menu after the cells in the focus
    // chain: Tab reaches the menu before the cells, as they are drawn.
    if (event->type() == QEvent::Show && m_groups)
        setTabOrder(m_groups, m_sheet);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        // The ring shows only in the key window.
        for (GalleryCell *cell : std::as_const(m_cells))
            cell->update();
    }
    return QWidget::event(event);
}

} // namespace Tarvock
