#pragma once

#include "HarbrixKit/models/ListSelection.h"

#include <QKeyEvent>
#include <QObject>

#include <functional>

class QWidget;

namespace HarbrixUI {

// How a list's rows stand on screen, which decides where the arrows go.
struct ListLayout
{
    enum class Kind { grid, column, row };

    Kind kind = Kind::column;
    int columns = 0; // for a grid

    [[nodiscard]] static ListLayout grid(int columns) { return {Kind::grid, columns}; }
    [[nodiscard]] static ListLayout column() { return {Kind::column, 0}; }
    [[nodiscard]] static ListLayout row() { return {Kind::row, 0}; }

    bool operator==(const ListLayout &) const = default;
};

// The untyped half of SelectableList: it takes the list's keys before the
// list and before any shortcut of the window, and answers the Edit menu's
// Select All for the list.
class SelectableListKeys : public QObject
{
    Q_OBJECT

public:
    explicit SelectableListKeys(QWidget *list);

public slots:
    // The Select All command: every tickable row.
    virtual void selectAll() = 0;

protected:
    // Acts on the key, or with `probe` only tells whether it would; true
    // when the key is the list's.
    virtual bool key(const QKeyEvent &event, bool probe) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_list;
};

// Keyboard selection over the kit's ListSelection for any list widget: the
// arrows move the current row (by one, or by a grid row), with Control to
// the first or last row and with Shift extending; Space ticks; Control+A
// selects or ticks everything tickable and Control+Shift+A nothing; Escape
// narrows a multiple selection to the current row; Return and Delete go to
// the caller. The selection lives with the caller: each change is made on a
// copy of what `read` gives and handed to `write`.
template<typename Row>
class SelectableList final : public SelectableListKeys
{
public:
    using Selection = HarbrixKit::ListSelection<Row>;

    struct Hooks
    {
        std::function<Selection()> read;
        std::function<void(const Selection &)> write;
        std::function<bool(const Row &)> tickable;
        std::function<void()> onReturn;
        std::function<void()> onDelete;
        std::function<void()> onSpace;
        ListLayout layout;
    };

    SelectableList(QWidget *list, Hooks hooks)
        : SelectableListKeys(list)
        , m_hooks(std::move(hooks))
    {}

    void selectAll() override
    {
        Selection selection = m_hooks.read();
        selection.selectAll(m_hooks.tickable);
        m_hooks.write(selection);
    }

protected:
    bool key(const QKeyEvent &event, bool probe) override
    {
        const Qt::KeyboardModifiers modifiers = event.modifiers();
        const bool control = modifiers & Qt::ControlModifier;
        const bool shift = modifiers & Qt::ShiftModifier;
        const int pressed = event.key();
        Selection selection = m_hooks.read();
        using Kind = typename Selection::Kind;

        if (const int by = offset(pressed)) {
            if (!probe) {
                if (control)
                    selection.jumpToEnd(by < 0, shift);
                else
                    selection.move(by, shift);
                m_hooks.write(selection);
            }
            return true;
        }
        switch (pressed) {
        case Qt::Key_A:
            if (!control)
                return false;
            if (!probe) {
                if (shift)
                    selection.clear();
                else
                    selection.selectAll(m_hooks.tickable);
                m_hooks.write(selection);
            }
            return true;
        case Qt::Key_Space:
            if (selection.kind() == Kind::ticks && selection.current()) {
                const Row current = *selection.current();
                // A ticked row the predicate refuses can still be unticked.
                if (!probe && (m_hooks.tickable(current) || selection.selected().contains(current))) {
                    selection.toggle(current);
                    m_hooks.write(selection);
                }
                return true;
            }
            return run(m_hooks.onSpace, probe);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return run(m_hooks.onReturn, probe);
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return run(m_hooks.onDelete, probe);
        case Qt::Key_Escape:
            if (selection.kind() != Kind::highlight || selection.selected().size() < 2)
                return false;
            if (!probe) {
                selection.clear();
                m_hooks.write(selection);
            }
            return true;
        default:
            return false;
        }
    }

private:
    // The row offset of an arrow key in this layout, or 0 when it is not ours.
    [[nodiscard]] int offset(int key) const
    {
        const int step = m_hooks.layout.columns < 2 ? 1 : m_hooks.layout.columns;
        switch (m_hooks.layout.kind) {
        case ListLayout::Kind::grid:
            return key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : key == Qt::Key_Left ? -1
                : key == Qt::Key_Right ? 1 : 0;
        case ListLayout::Kind::column:
            return key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        case ListLayout::Kind::row:
            return key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        }
        return 0;
    }

    static bool run(const std::function<void()> &action, bool probe)
    {
        if (action && !probe)
            action();
        return bool(action);
    }

    Hooks m_hooks;
};

// Gives `list` keyboard selection; the list keeps the returned object.
template<typename Row>
SelectableList<Row> *selectableList(QWidget *list, typename SelectableList<Row>::Hooks hooks)
{
    return new SelectableList<Row>(list, std::move(hooks));
}

} // namespace HarbrixUI
