#pragma once

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace HarbrixUI {

class SectionLabel;

// A titled glass card of settings rows. Hairlines stand only between the
// rows shown: a hidden row takes no room and draws no line. Each row reaches
// into the card's padding by `glowRoom`, which it keeps as a margin, so the
// glows of controls at its edges are not cut off by the row.
class SettingsCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal titleSpacing = 8;
    static constexpr qreal titleInset = 4;
    static constexpr qreal horizontalPadding = 16;
    static constexpr qreal hairline = 1;
    static constexpr qreal glowRoom = horizontalPadding;

    explicit SettingsCard(const std::optional<QString> &title, QWidget *parent = nullptr);

    // Adds `row` below the others; the card becomes its parent and widens
    // the row's side margins by glowRoom.
    void addRow(QWidget *row);
    [[nodiscard]] QList<QWidget *> rows() const { return m_rows; }
    [[nodiscard]] SectionLabel *titleLabel() const { return m_titleLabel; }
    // The card itself, under the title.
    [[nodiscard]] QWidget *body() const { return m_body; }
    // The hairlines as drawn, in the body's coordinates.
    [[nodiscard]] QList<QRectF> hairlines() const;

private:
    SectionLabel *m_titleLabel = nullptr;
    QWidget *m_body;
    QVBoxLayout *m_rowsLayout;
    QList<QWidget *> m_rows;
};

} // namespace HarbrixUI
