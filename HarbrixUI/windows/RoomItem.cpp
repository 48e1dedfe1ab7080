#include "HarbrixUI/windows/RoomItem.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>

namespace HarbrixUI {

RoomItem::RoomItem(QWidget *widget, const QMargins &room)
    : QWidgetItem(widget)
    , m_room(room)
{
    widget->setContentsMargins(widget->contentsMargins() + room);
}

QSize RoomItem::less(QSize size) const
{
    // An unbounded size stays unbounded.
    const auto shrink = [](int length, int room) {
        return length >= QWIDGETSIZE_MAX ? length : std::max(0, length - room);
    };
    return {shrink(size.width(), m_room.left() + m_room.right()),
            shrink(size.height(), m_room.top() + m_room.bottom())};
}

QSize RoomItem::sizeHint() const
{
    return less(QWidgetItem::sizeHint());
}

QSize RoomItem::minimumSize() const
{
    return less(QWidgetItem::minimumSize());
}

QSize RoomItem::maximumSize() const
{
    return less(QWidgetItem::maximumSize());
}

int RoomItem::heightForWidth(int width) const
{
    const int height = QWidgetItem::heightForWidth(width + m_room.left() + m_room.right());
    return height < 0 ? height : std::max(0, height - m_room.top() - m_room.bottom());
}

QRect RoomItem::geometry() const
{
    return QWidgetItem::geometry().marginsRemoved(m_room);
}

void RoomItem::setGeometry(const QRect &rect)
{
    if (isEmpty())
        return;
    widget()->setGeometry(rect.marginsAdded(m_room));
}

void addWithRoom(QBoxLayout *layout, QWidget *widget, const QMargins &room)
{
    // addWidget gives the widget its parent and shows it as layouts do; the
    // plain item it makes is then swapped for one with room.
    layout->addWidget(widget);
    const int index = layout->indexOf(widget);
    delete layout->takeAt(index);
    layout->insertItem(index, new RoomItem(widget, room));
}

} // namespace HarbrixUI
