/*
 * Backs an abstract row table with a list model that holds nothing but a row count, so QListView
 * handles layout, scrolling and selection while the subclass supplies the count, heights, painting
 * and actions through virtuals. The delegate turns each model index into a paintRow or rowHeight
 * call on the view. After its own data changes, the subclass must tell the model through reload,
 * matchCount or removeRows, since the model never asks. Keys and double-clicks become openRow,
 * tickRow or moveBy, and selection changes reach chosenByUser unless an own change is running.
 */
#include "HarbrixUI/controls/TickTableView.h"

#include "HarbrixUI/controls/GlassScrollBar.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal focusRingWidth = 1.5;

} // namespace

// A model of row places only: the rows' content lives with the view.
class TickTableRows final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Only the root has children, and the count is all the model stores, so a row's index is
    // nothing but its place.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    // No role carries data: the delegate asks the view for each row directly.
    QVariant data(const QModelIndex &, int) const override { return {}; }

    // A full reset, for rows that may have changed anywhere; Qt's selection model is cleared along
    // with it.
    void reset(int count)
    {
        beginResetModel();
        m_count = count;
        endResetModel();
    }

    // Announces only the difference at the end, so rows above keep their indices; from 10 to 13
    // inserts rows 10 to 12, from 10 to 7 removes rows 7 to 9, and an equal count does nothing.
    void resize(int count)
    {
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        } else if (count < m_count) {
            beginRemoveRows({}, count, m_count - 1);
            m_count = count;
            endRemoveRows();
        }
    }

    // `first` and `last` are inclusive places in the current count; removing 2 to 3 lowers the
    // count by 2.
    void remove(int first, int last)
    {
        beginRemoveRows({}, first, last);
        m_count -= last - first + 1;
        endRemoveRows();
    }

private:
    int m_count = 0;
};

// Routes painting and sizing to the view, reading `m_rowHeight` through friend access.
class TickTableDelegate final : public QStyledItemDelegate
{
public:
    explicit TickTableDelegate(TickTableView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        // The model's count and the subclass's rowCount can differ until the subclass tells the
        // model, and rows past rowCount are left blank.
        if (row < 0 || row >= m_view->rowCount())
            return;
        // Saving and restoring keeps a subclass's pen, brush or clip from carrying into the next
        // row.
        painter->save();
        m_view->paintRow(*painter, QRectF(option.rect), row, row == m_view->selectedRow());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.row();
        // A fixed height applies to every row; otherwise the subclass's height, or 0 outside
        // rowCount. Heights round up, so 20.4 gives 21 pixels.
        const qreal height = m_view->m_rowHeight.value_or(
            row >= 0 && row < m_view->rowCount() ? m_view->rowHeight(row) : 0);
        return {1, int(std::ceil(height))};
    }

private:
    TickTableView *m_view;
};

TickTableView::TickTableView(std::optional<qreal> rowHeight, QWidget *parent)
    : QListView(parent)
    , m_rowHeight(rowHeight)
    , m_model(new TickTableRows(this))
{
    setModel(m_model);
    setItemDelegate(new TickTableDelegate(this));
    setFrameShape(QFrame::NoFrame);
    GlassScrollBar::install(this);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // One row at most is chosen, whole rows are selected, and nothing is edited in place.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSpacing(0);
    // A fixed height lets the view lay out ten thousand rows without asking each.
    setUniformItemSizes(rowHeight.has_value());
    // The callback repaints the viewport so paintEvent can draw or drop the ring.
    FocusRing::watch(this, [this] { viewport()->update(); });
    // Opens only rows the subclass still has, even if the model's count is larger.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 0 && index.row() < rowCount())
            openRow(index.row());
    });
}

int TickTableView::shownCount() const
{
    // Can lag rowCount until the subclass brings the model up to date.
    return m_model->rowCount();
}

int TickTableView::selectedRow() const
{
    // With single selection of whole rows, the first selected index gives the chosen row.
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TickTableView::moveBy(int offset)
{
    // No move happens in an empty list, or when the subclass doesn't let the user select.
    if (rowCount() == 0 || !userSelects())
        return;
    const int selected = selectedRow();
    // With nothing chosen the first row is taken; otherwise, e.g. row 4 of 5 moved by 1 clamps to
    // 4 and stays.
    const int target = selected < 0 ? 0 : std::clamp(selected + offset, 0, rowCount() - 1);
    const QModelIndex index = m_model->index(target);
    // This goes through selectionChanged, so chosenByUser hears of it unless an own change is
    // running.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TickTableView::reload()
{
    m_model->reset(rowCount());
}

void TickTableView::matchCount()
{
    m_model->resize(rowCount());
}

void TickTableView::removeRows(const QList<int> &places)
{
    // From the end, joining neighbours, so earlier places stay put.
    for (qsizetype i = places.size() - 1; i >= 0;) {
        // Walks back over runs of consecutive places: for [2, 3, 5] it removes 5 to 5, then 2 to
        // 3, so each removal leaves the lower places valid.
        const int last = places[i];
        int first = last;
        while (--i >= 0 && places[i] == first - 1)
            first = places[i];
        m_model->remove(first, last);
    }
}

void TickTableView::refreshVisible()
{
    // The counts are unchanged, so a repaint alone makes the delegate call paintRow again for the
    // rows in view.
    viewport()->update();
}

void TickTableView::selectQuietly(int row)
{
    // Returns early when the row is already chosen, skipping the own-change bracket altogether.
    if (row == selectedRow())
        return;
    // The bracket keeps selectionChanged from calling chosenByUser; afterwards the flag is false,
    // whatever it was before.
    beginOwnChange();
    if (row < 0)
        selectionModel()->clearSelection();
    else
        selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    endOwnChange();
}

void TickTableView::scrollToRow(int row)
{
    scrollTo(m_model->index(row));
}

namespace {

bool ownKey(const QKeyEvent &event)
{
    // Keys with Ctrl, Alt or Meta are left to the window, so Ctrl+Return still reaches its
    // shortcuts.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_Up:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TickTableView::event(QEvent *event)
{
    // The keys the table acts on are not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && ownKey(*static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt deliver the key here as a key press instead of firing a
        // window shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QListView::event(event);
}

void TickTableView::paintEvent(QPaintEvent *event)
{
    // The rows are painted first, so the ring lies over them.
    QListView::paintEvent(event);
    if (!FocusRing::shows(this))
        return;
    // Around the whole list: the rows, and their chosen look, are the caller's.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeRounded(painter, QRectF(viewport()->rect()), Radius::chip, accentOf(this).top.resolve(this),
                          focusRingWidth);
}

void TickTableView::keyPressEvent(QKeyEvent *event)
{
    if (!ownKey(*event)) {
        // Other keys, such as Page Up or Home, keep QListView's handling.
        QListView::keyPressEvent(event);
        return;
    }
    const int chosen = selectedRow();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter act only on a chosen row the subclass still has.
        if (chosen >= 0 && chosen < rowCount())
            openRow(chosen);
        break;
    case Qt::Key_Space:
        if (chosen >= 0 && chosen < rowCount())
            tickRow(chosen);
        break;
    case Qt::Key_Down:
        moveBy(1);
        break;
    case Qt::Key_Up:
        moveBy(-1);
        break;
    }
    // Accepted, so the key doesn't travel on to the parent.
    event->accept();
}

void TickTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    // A value of -1 passes through as none, and a selected row past rowCount is also reported as
    // none.
    if (!m_ownChange)
        chosenByUser(selectedRow() < rowCount() ? selectedRow() : -1);
}

} // namespace HarbrixUI
