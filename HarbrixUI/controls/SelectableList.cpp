/*
 * Installs the key filter shared by every SelectableList; the subclass's key() decides which keys
 * belong to the list.
 */
#include "HarbrixUI/controls/SelectableList.h"

#include <QKeyEvent>
#include <QWidget>

namespace HarbrixUI {

SelectableListKeys::SelectableListKeys(QWidget *list)
    : QObject(list)
    , m_list(list)
{
    // StrongFocus, so the list can take focus and receive keys at all.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->installEventFilter(this);
}

bool SelectableListKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the list takes are not the window's shortcuts.
        if (key(*static_cast<QKeyEvent *>(event), true))
            event->accept();
        // Returning false lets the key press follow, and key() acts on it there.
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return key(*static_cast<QKeyEvent *>(event), false);
    return false;
}

} // namespace HarbrixUI
