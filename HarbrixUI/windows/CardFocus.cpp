/*
 * Watches the card's show and hide events. On a programmatic Show it focuses the default button.
 * On Hide, or on an earlier giveBack, it returns focus once to the widget focused at construction.
 */
#include "HarbrixUI/windows/CardFocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace HarbrixUI {

CardFocus::CardFocus(QWidget *card, QWidget *button)
    : QObject(card)
    , m_button(button)
    , m_before(QApplication::focusWidget())
{
    card->installEventFilter(this);
}

QWidget *CardFocus::card() const
{
    return static_cast<QWidget *>(parent());
}

void CardFocus::giveBack()
{
    // m_given makes giving back one-shot and also stops a later Show from taking focus.
    if (m_given)
        return;
    m_given = true;
    QWidget *focused = QApplication::focusWidget();
    // The focus still counts as the card's if nothing has it, or if the card or one of its
    // descendants does.
    const bool ours = !focused || focused == card() || card()->isAncestorOf(focused);
    // m_before is a QPointer, so a destroyed widget reads as null and is skipped.
    if (!ours || !m_before || !m_before->isVisible() || !m_before->isEnabled())
        return;
    m_before->setFocus(Qt::OtherFocusReason);
}

bool CardFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == card()) {
        // A window coming back from the dock is no new appearance.
        if (event->type() == QEvent::Show && !event->spontaneous() && !m_given)
            m_button->setFocus(Qt::OtherFocusReason);
        else if (event->type() == QEvent::Hide)
            giveBack();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
