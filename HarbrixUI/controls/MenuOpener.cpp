/*
 * Remembers whether a button was last pressed by pointer or by key, and uses that to decide
 * whether a menu it pops up starts with an item highlighted. The event filter sets the flag on
 * each mouse or key press before the button turns it into a click. The instance popUp, called from
 * the click's handler, therefore reads the flag left by the same gesture.
 */
#include "HarbrixUI/controls/MenuOpener.h"

#include "HarbrixUI/controls/ReturnKey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenu>

namespace HarbrixUI {

namespace {

bool choosable(const QAction *action)
{
    // Separators, hidden and disabled items are skipped, since highlighting one would leave the
    // arrows and Return nothing to act on.
    return action && !action->isSeparator() && action->isVisible() && action->isEnabled();
}

QAction *firstChoosable(const QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (choosable(action))
            return action;
    }
    return nullptr;
}

} // namespace

MenuOpener::MenuOpener(QAbstractButton *button)
    : QObject(button)
    , m_button(button)
{
    // Filtering the button itself lets each press be seen before the button turns it into a click.
    button->installEventFilter(this);
}

void MenuOpener::popUp(QMenu *menu, QAction *start) const
{
    // The button's bottom-left corner in global coordinates, so the menu opens just below it.
    popUp(menu, m_button->mapToGlobal(QPoint(0, m_button->height())), m_fromKeyboard, start);
}

void MenuOpener::popUp(QMenu *menu, const QPoint &at, bool fromKeyboard, QAction *start)
{
    menu->popup(at);
    if (!fromKeyboard)
        return;
    // A `start` that cannot be chosen, or none, falls back to the first choosable item; a menu
    // with none opens with nothing highlighted.
    if (QAction *active = choosable(start) ? start : firstChoosable(menu))
        menu->setActiveAction(active);
}

bool MenuOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_fromKeyboard = false;
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat())
            break;
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) {
            // The button clicks when the key comes up.
            m_fromKeyboard = true;
        } else if (ReturnKey::is(*key)) {
            m_fromKeyboard = true;
            // The flag is set before the click so the popUp it triggers sees a keyboard open; the
            // key is then swallowed so the button does not handle it again.
            m_button->click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
