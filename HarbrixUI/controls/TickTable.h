#pragma once

#include "HarbrixUI/controls/TickTableView.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <optional>

namespace HarbrixUI {

// The kit's long list: rows known by an id, painted by the caller, with one
// chosen row kept in step with the caller's value. The arrows move the
// choice, Space asks to tick the chosen row, Return, keypad Enter and a
// double-click ask to open a row, and a requested row is scrolled into view
// once. New values are applied cheaply: rows on screen repaint in place, the
// list reloads only when varying row heights change shape, and pure
// removals of up to 80 rows from a list of fixed height are applied as
// removals.
template<typename ID>
class TickTable final : public TickTableView
{
public:
    struct Row
    {
        ID id;
        QString kind;       // rows of one kind share a shape
        qreal height = 0;   // used only without a fixed row height

        bool operator==(const Row &) const = default;
    };

    // Paints the row of `id` into `rect`; `chosen` is whether it is the
    // chosen row, which draws its own chosen look.
    using Paint = std::function<void(QPainter &painter, const QRectF &rect, const ID &id, int revision, bool chosen)>;

    // One value of the table; apply() takes each new one.
    struct Spec
    {
        QList<Row> rows;
        std::optional<qreal> rowHeight;
        // A change token for the rows: while it stays the same the rows are
        // not compared (nor taken). None compares the rows themselves.
        std::optional<QVariant> rowsKey;
        int revision = 0;
        std::optional<ID> chosen;
        // Writes the user's choice back to the caller.
        std::function<void(const std::optional<ID> &)> choose;
        bool selects = true;
        std::optional<ID> scrollTo;
        bool animateChanges = false;
        std::function<void(const ID &)> onTick;
        std::function<void(const ID &)> onOpen;
        Paint paint;
    };

    static constexpr int removalLimit = 80;

    // The first value decides for good whether rows have a fixed height.
    explicit TickTable(const Spec &spec, QWidget *parent = nullptr)
        : TickTableView(spec.rowHeight, parent)
    {
        adopt(spec);
        reload();
        endOwnChange();
        syncSelection();
    }

    // The rows go with the table without anybody choosing anything.
    ~TickTable() override { beginOwnChange(); }

    void apply(const Spec &spec)
    {
        const bool changed = rowsChanged(spec);
        const QList<Row> old = m_rows;
        if (!changed) {
            adopt(spec);
            refreshVisible();
        } else {
            const bool keptShape = spec.rowHeight || sameShape(old, spec.rows);
            adopt(spec);
            const std::optional<QList<int>> removed =
                spec.animateChanges && spec.rowHeight ? removedPlaces(old, m_rows) : std::nullopt;
            if (removed && removed->size() <= removalLimit && shownCount() == old.size()) {
                beginOwnChange();
                removeRows(*removed);
                endOwnChange();
                refreshVisible();
            } else {
                beginOwnChange();
                if (!keptShape) {
                    reload();
                } else {
                    if (shownCount() != m_rows.size())
                        matchCount();
                    refreshVisible();
                }
                endOwnChange();
            }
        }
        syncSelection();
        if (spec.scrollTo && spec.scrollTo != m_scrolledTo) {
            if (const std::optional<int> place = placeOf(*spec.scrollTo)) {
                m_scrolledTo = spec.scrollTo;
                scrollToRow(*place);
            }
        }
    }

    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] const Spec &spec() const { return m_spec; }

    // The first place of `id` among the rows.
    [[nodiscard]] std::optional<int> placeOf(const ID &id) const
    {
        if (!m_places) {
            QHash<ID, int> places;
            places.reserve(m_rows.size());
            for (int i = 0; i < m_rows.size(); ++i)
                places.insert(m_rows[i].id, places.value(m_rows[i].id, i));
            m_places = std::move(places);
        }
        const auto it = m_places->constFind(id);
        return it == m_places->cend() ? std::nullopt : std::optional<int>(*it);
    }

    // The id of the row the table shows as chosen.
    [[nodiscard]] std::optional<ID> chosenInTable() const
    {
        const int row = selectedRow();
        if (row < 0 || row >= m_rows.size())
            return std::nullopt;
        return m_rows[row].id;
    }

    // The places of the old rows gone from `now`, when that is all that
    // happened: none when nothing went, something came or moved, or an id
    // is repeated.
    [[nodiscard]] static std::optional<QList<int>> removedPlaces(const QList<Row> &before, const QList<Row> &now)
    {
        if (before.isEmpty() || now.size() >= before.size() || repeats(before) || repeats(now))
            return std::nullopt;
        QList<int> removed;
        qsizetype kept = 0;
        for (int i = 0; i < before.size(); ++i) {
            if (kept < now.size() && before[i].id == now[kept].id)
                ++kept;
            else
                removed.append(i);
        }
        if (kept != now.size() || removed.isEmpty())
            return std::nullopt;
        return removed;
    }

protected:
    int rowCount() const override { return int(m_rows.size()); }
    qreal rowHeight(int row) const override { return m_rows[row].height; }

    void paintRow(QPainter &painter, const QRectF &rect, int row, bool chosen) const override
    {
        if (m_spec.paint)
            m_spec.paint(painter, rect, m_rows[row].id, m_spec.revision, chosen);
    }

    bool userSelects() const override { return m_spec.selects; }

    void chosenByUser(int row) override
    {
        const std::optional<ID> chosen = row < 0 ? std::nullopt : std::optional<ID>(m_rows[row].id);
        if (chosen == m_spec.chosen)
            return;
        m_spec.chosen = chosen;
        if (m_spec.choose)
            m_spec.choose(chosen);
    }

    void tickRow(int row) override
    {
        if (m_spec.onTick)
            m_spec.onTick(m_rows[row].id);
    }

    void openRow(int row) override
    {
        if (m_spec.onOpen)
            m_spec.onOpen(m_rows[row].id);
    }

private:
    [[nodiscard]] bool rowsChanged(const Spec &spec) const
    {
        if (spec.rowsKey)
            return !m_rowsKey || *m_rowsKey != *spec.rowsKey;
        return spec.rows != m_rows;
    }

    void adopt(const Spec &spec)
    {
        if (rowsChanged(spec)) {
            m_rows = spec.rows;
            m_rowsKey = spec.rowsKey;
            m_places.reset();
        }
        m_spec = spec;
        setSelectionMode(spec.selects ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    }

    void syncSelection()
    {
        const std::optional<int> place = m_spec.chosen ? placeOf(*m_spec.chosen) : std::nullopt;
        selectQuietly(place.value_or(-1));
    }

    [[nodiscard]] static bool sameShape(const QList<Row> &before, const QList<Row> &now)
    {
        if (before.size() != now.size())
            return false;
        for (qsizetype i = 0; i < now.size(); ++i) {
            if (before[i].height != now[i].height || before[i].kind != now[i].kind)
                return false;
        }
        return true;
    }

    [[nodiscard]] static bool repeats(const QList<Row> &rows)
    {
        QSet<ID> seen;
        seen.reserve(rows.size());
        for (const Row &row : rows) {
            if (seen.contains(row.id))
                return true;
            seen.insert(row.id);
        }
        return false;
    }

    QList<Row> m_rows;
    std::optional<QVariant> m_rowsKey;
    mutable std::optional<QHash<ID, int>> m_places;
    Spec m_spec;
    std::optional<ID> m_scrolledTo;
};

} // namespace HarbrixUI
