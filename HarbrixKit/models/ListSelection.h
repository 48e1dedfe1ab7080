#pragma once

#include <QList>
#include <QSet>

#include <cstdlib>
#include <functional>
#include <optional>

namespace HarbrixKit {

// The selection of one on-screen list, changed through click and keyboard
// gestures. In a highlight list the selected rows are the highlighted ones;
// in a ticks list they are the ticked ones, moving the focus ticks nothing,
// and ticks of rows filtered out of the list stay until clear().
template<typename Row>
class ListSelection
{
public:
    enum class Kind { highlight, ticks };

    explicit ListSelection(Kind kind)
        : m_kind(kind)
    {}

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] const std::optional<Row> &current() const { return m_current; }
    [[nodiscard]] const QSet<Row> &selected() const { return m_selected; }
    [[nodiscard]] const std::optional<Row> &anchor() const { return m_anchor; }

    // Replaces the list and reconciles the current row, anchor and selection.
    void setRows(const QList<Row> &rows)
    {
        m_rows = rows;
        const bool currentListed = m_current && m_rows.contains(*m_current);
        if (m_kind == Kind::ticks) {
            if (!currentListed)
                focusFirst();
            return;
        }
        keepListed();
        if (currentListed) {
            if (m_selected.isEmpty())
                m_selected = {*m_current};
            return;
        }
        focusFirst();
        m_selected.clear();
        if (m_current)
            m_selected.insert(*m_current);
    }

    [[nodiscard]] std::optional<qsizetype> currentIndex() const { return indexOf(m_current); }

    // The listed rows that are selected, in list order.
    [[nodiscard]] QList<Row> selectedRows() const
    {
        QList<Row> result;
        for (const Row &row : m_rows) {
            if (m_selected.contains(row))
                result.append(row);
        }
        return result;
    }

    // Makes the row current; with extend, selects the range from the anchor
    // when both ends are listed.
    void select(const Row &row, bool extend)
    {
        m_current = row;
        if (extend) {
            const std::optional<qsizetype> start = indexOf(m_anchor ? m_anchor : std::optional<Row>(row));
            const std::optional<qsizetype> end = indexOf(row);
            if (start && end) {
                QSet<Row> range = m_kind == Kind::ticks ? m_selected : QSet<Row>();
                for (qsizetype i = std::min(*start, *end); i <= std::max(*start, *end); ++i)
                    range.insert(m_rows.at(i));
                m_selected = range;
                return;
            }
        }
        m_anchor = row;
        if (m_kind == Kind::highlight)
            m_selected = {row};
    }

    void move(qsizetype offset, bool extend)
    {
        if (m_rows.isEmpty())
            return;
        const qsizetype base = currentIndex().value_or(0);
        const qsizetype target = std::max<qsizetype>(std::min(base + offset, m_rows.size() - 1), 0);
        select(m_rows.at(target), extend);
    }

    void jumpToEnd(bool toStart, bool extend)
    {
        if (m_rows.isEmpty())
            return;
        select(toStart ? m_rows.first() : m_rows.last(), extend);
    }

    void click(const Row &row, bool shift, bool command)
    {
        if (!m_rows.contains(row))
            return;
        if (shift) {
            select(row, true);
        } else if (command && m_kind == Kind::ticks) {
            if (!m_selected.remove(row))
                m_selected.insert(row);
            m_current = row;
            m_anchor = row;
        } else if (command) {
            commandClickHighlight(row);
        } else {
            select(row, false);
        }
    }

    void toggle(const Row &row) { click(row, false, true); }

    void selectAll(const std::function<bool(const Row &)> &canSelect)
    {
        QSet<Row> chosen = m_kind == Kind::ticks ? m_selected : QSet<Row>();
        for (const Row &row : m_rows) {
            if (canSelect(row))
                chosen.insert(row);
        }
        m_selected = chosen;
        if (!m_current && !m_rows.isEmpty())
            m_current = m_rows.first();
    }

    // Listed rows flip; selected rows that are not listed stay selected.
    void invert()
    {
        QSet<Row> flipped;
        for (const Row &row : m_rows) {
            if (!m_selected.contains(row))
                flipped.insert(row);
        }
        for (const Row &row : std::as_const(m_selected)) {
            if (!m_rows.contains(row))
                flipped.insert(row);
        }
        m_selected = flipped;
        if (m_kind == Kind::highlight && (!m_current || !m_selected.contains(*m_current))) {
            const QList<Row> listed = selectedRows();
            m_current = listed.isEmpty() ? std::nullopt : std::optional<Row>(listed.first());
        }
        m_anchor = m_current;
    }

    void clear()
    {
        m_selected.clear();
        if (m_kind == Kind::highlight && m_current)
            m_selected.insert(*m_current);
        m_anchor = m_current;
    }

    void selectIfListed(const Row &row)
    {
        if (m_rows.contains(row))
            select(row, false);
    }

    bool operator==(const ListSelection &) const = default;

private:
    std::optional<qsizetype> indexOf(const std::optional<Row> &row) const
    {
        if (!row)
            return std::nullopt;
        const qsizetype index = m_rows.indexOf(*row);
        return index < 0 ? std::nullopt : std::optional<qsizetype>(index);
    }

    void focusFirst()
    {
        m_current = m_rows.isEmpty() ? std::nullopt : std::optional<Row>(m_rows.first());
        m_anchor = m_current;
    }

    void keepListed()
    {
        QSet<Row> listed;
        for (const Row &row : m_rows) {
            if (m_selected.contains(row))
                listed.insert(row);
        }
        m_selected = listed;
    }

    // Removes a row from a selection of two or more and moves the focus to the
    // nearest selected row, earlier rows winning ties; otherwise adds it.
    void commandClickHighlight(const Row &row)
    {
        if (!m_selected.contains(row) || m_selected.size() < 2) {
            m_selected.insert(row);
            m_current = row;
            m_anchor = row;
            return;
        }
        m_selected.remove(row);
        const qsizetype clicked = m_rows.indexOf(row);
        std::optional<Row> nearest;
        qsizetype best = 0;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const qsizetype distance = std::abs(i - clicked);
            if (m_selected.contains(m_rows.at(i)) && (!nearest || distance < best)) {
                nearest = m_rows.at(i);
                best = distance;
            }
        }
        m_current = nearest;
        m_anchor = nearest;
    }

    Kind m_kind;
    QList<Row> m_rows;
    std::optional<Row> m_current;
    QSet<Row> m_selected;
    std::optional<Row> m_anchor;
};

} // namespace HarbrixKit
