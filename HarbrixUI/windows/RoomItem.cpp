#include "HarbrixUI/windows/RoomItem.h"

#include <QBoxLayout>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace HarbrixUI {

namespace {

// The room a widget keeps from its last layout item with room.
constexpr char keptRoom[] = "HarbrixUI.room";

} // namespace

RoomItem::RoomItem(QWidget *widget, const QMargins &room)
    : QWidgetItem(widget)
    , m_room(room)
{
    // A widget laid out with room again, in a layout rebuilt around it,
    // keeps only the new room.
    const QMargins kept = widget->property(keptRoom).value<QMargins>();
    widget->setContentsMargins(widget->contentsMargins() - kept + room);
    widget->setProperty(keptRoom, QVariant::fromValue(room));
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
    widget()->setGeometry(aligned(rect).marginsAdded(m_room));
}

// The place a plain item gives its widget in `rect`: all of it, or with an
// alignment no more than the widget's preferred size, placed as aligned.
QRect RoomItem::aligned(const QRect &rect) const
{
    const Qt::Alignment align = alignment();
    if (!(align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)))
        return rect;
    QSize size = rect.size().boundedTo(maximumSize());
    if (align & Qt::AlignHorizontal_Mask)
        size.setWidth(std::min(size.width(), sizeHint().width()));
    if (align & Qt::AlignVertical_Mask)
        size.setHeight(std::min(size.height(), hasHeightForWidth() ? heightForWidth(size.width()) : sizeHint().height()));
    QPoint at = rect.topLeft();
    const Qt::Alignment horizontal = QStyle::visualAlignment(widget()->layoutDirection(), align);
    if (horizontal & Qt::AlignRight)
        at.rx() += rect.width() - size.width();
    else if (!(horizontal & Qt::AlignLeft))
        at.rx() += (rect.width() - size.width()) / 2;
    if (align & Qt::AlignBottom)
        at.ry() += rect.height() - size.height();
    else if (!(align & Qt::AlignTop))
        at.ry() += (rect.height() - size.height()) / 2;
    return {at, size};
}

void addWithRoom(QBoxLayout *layout, QWidget *widget, const QMargins &room)
{
    insertWithRoom(layout, -1, widget, room);
}

void insertWithRoom(QBoxLayout *layout, int index, QWidget *widget, const QMargins &room)
{
    // insertWidget gives the widget its parent and shows it as layouts do;
    // the plain item it makes is then swapped for one with room.
    layout->insertWidget(index, widget);
    const int at = layout->indexOf(widget);
    delete layout->takeAt(at);
    layout->insertItem(at, new RoomItem(widget, room));
}

} // namespace HarbrixUI
