#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/flows/FlowArea.h"

#include <QAbstractButton>

namespace HarbrixUI {

class Bump;
class FlowDashes;
class IconTile;
class RollingNumber;
class TextBlock;
class Transition;

// One area's tile in the sidebar: its symbol on a rounded tile, filled with
// the accent when selected, a progress strip while busy, and its title with
// the count beside or under it; a ring goes round it all while it has the
// keyboard's focus.
class AreaTile final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    explicit AreaTile(const FlowArea &area, QWidget *parent = nullptr);

    void setArea(const FlowArea &area);
    [[nodiscard]] const FlowArea &area() const { return m_area; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }

    // The 40 by 32 tile behind the symbol.
    [[nodiscard]] QWidget *iconTile() const;
    [[nodiscard]] Bump *pulse() const { return m_bump; }
    // How far the symbol is lifted now, and the strip's fill width now.
    [[nodiscard]] qreal symbolLift() const;
    [[nodiscard]] qreal stripWidth() const;
    [[nodiscard]] FlowDashes *stripDashes() const { return m_dashes; }
    [[nodiscard]] RollingNumber *countNumber() const { return m_count; }
    // Whether title and count share one line.
    [[nodiscard]] bool countBeside() const { return m_beside; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
    [[nodiscard]] QString accessibleLabel() const override { return m_area.title; }
    [[nodiscard]] QString accessibleValue() const override;
    void addAccessibleState(QAccessible::State &state) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class IconTile;
    void arrange();
    [[nodiscard]] bool showsCount() const;

    FlowArea m_area;
    bool m_selected = false;
    bool m_beside = false;
    IconTile *m_icon;
    TextBlock *m_title;
    RollingNumber *m_count = nullptr;
    FlowDashes *m_dashes = nullptr;
    Bump *m_bump;
    Transition *m_lift;
    Transition *m_fill;
};

} // namespace HarbrixUI
