#pragma once

#include <QListView>

class QPainter;

namespace HarbrixUI {

class TickTableRows;

// The untyped half of TickTable: a plain, transparent list of rows that the
// caller paints, one chosen row at most, and the keys: Up and Down move the
// choice, Space asks to tick the chosen row, Return and keypad Enter ask to
// open it; a double-click opens the row clicked. Rows are known here only by
// their place. The keyboard's focus shows as a ring around the list.
class TickTableView : public QListView
{
    Q_OBJECT

public:
    // The number of rows the view shows now.
    [[nodiscard]] int shownCount() const;
    // The selected row, or -1.
    [[nodiscard]] int selectedRow() const;

    // Moves the choice by `offset` rows, clamped to the list; with nothing
    // chosen it chooses the first row.
    void moveBy(int offset);

protected:
    explicit TickTableView(std::optional<qreal> rowHeight, QWidget *parent);

    [[nodiscard]] std::optional<qreal> fixedRowHeight() const { return m_rowHeight; }

    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual qreal rowHeight(int row) const = 0;
    virtual void paintRow(QPainter &painter, const QRectF &rect, int row, bool chosen) const = 0;
    [[nodiscard]] virtual bool userSelects() const = 0;
    // The user chose another row (-1 for none).
    virtual void chosenByUser(int row) = 0;
    virtual void tickRow(int row) = 0;
    virtual void openRow(int row) = 0;

    // Row changes without the user: while one runs, selection changes are
    // the view's own and reach nobody.
    void beginOwnChange() { m_ownChange = true; }
    void endOwnChange() { m_ownChange = false; }
    // The whole list again.
    void reload();
    // Rows appended or dropped at the end, so the count matches again.
    void matchCount();
    // The rows at these places (ascending) are gone.
    void removeRows(const QList<int> &places);
    // Repaints the rows on screen from the current data.
    void refreshVisible();
    // Selects exactly `row`, or nothing for -1, without telling anybody.
    void selectQuietly(int row);
    void scrollToRow(int row);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    friend class TickTableDelegate;

    std::optional<qreal> m_rowHeight;
    TickTableRows *m_model;
    bool m_ownChange = true; // until the subclass has its rows
};

} // namespace HarbrixUI
