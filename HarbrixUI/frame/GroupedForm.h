#pragma once

#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace HarbrixUI {

// The plain settings layout: a column of sections, each a flat rounded
// panel whose rows are parted by hairlines. Rows wrap to the width given.
class GroupedForm final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal sectionSpacing = 14;
    static constexpr qreal rowPadding = 10;
    static constexpr qreal sidePadding = 12;
    static constexpr qreal radius = 8;

    explicit GroupedForm(QWidget *parent = nullptr);

    // Rows added after this go into a new section.
    void addSection();
    // Adds a row to the last section; the section becomes its parent.
    void addRow(QWidget *row);
    // A row of a label at the leading side and a control at the trailing edge.
    void addRow(QWidget *label, QWidget *control);

    [[nodiscard]] QList<QWidget *> sections() const { return m_sections; }

private:
    void addLine(QBoxLayout *line);

    QVBoxLayout *m_column;
    QList<QWidget *> m_sections;
};

} // namespace HarbrixUI
