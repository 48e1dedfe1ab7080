#pragma once

#include <QLayoutItem>
#include <QMargins>

class QBoxLayout;

namespace HarbrixUI {

// A widget laid out with room reaches that far beyond the place its layout
// gives it, on each side by the room's margin there, and keeps that room as
// its own contents margins:
// what it holds stays where it would be, and the glows and shadows that its
// children draw around themselves near its edges are not cut off by it. The
// room lies over the layout's spacing and margins, so leave that much there.
// Laid out with room again, a widget keeps only the new room. Aligned (see
// QLayout::setAlignment), it takes the place a plain item would and reaches
// beyond that.
class RoomItem final : public QWidgetItem
{
public:
    RoomItem(QWidget *widget, const QMargins &room);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize maximumSize() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QRect geometry() const override;
    void setGeometry(const QRect &rect) override;

private:
    [[nodiscard]] QSize less(QSize size) const;
    [[nodiscard]] QRect aligned(const QRect &rect) const;

    QMargins m_room;
};

// Adds `widget` at the end of `layout`, with room.
void addWithRoom(QBoxLayout *layout, QWidget *widget, const QMargins &room);
// Inserts `widget` into `layout` at `index`, with room.
void insertWithRoom(QBoxLayout *layout, int index, QWidget *widget, const QMargins &room);

} // namespace HarbrixUI
