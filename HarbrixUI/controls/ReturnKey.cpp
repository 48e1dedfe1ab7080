/*
 * Shared Return and Enter handling that the kit's buttons call first from their event() overrides.
 */
#include "HarbrixUI/controls/ReturnKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace HarbrixUI::ReturnKey {

bool is(const QKeyEvent &key)
{
    // The keypad modifier is masked off so the keypad's Enter counts; Shift, Control or any other
    // modifier rejects the key.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool pressButton(QAbstractButton &button, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!is(*key))
        return false;
    // ShortcutOverride and the release are accepted too, so no window shortcut fires and only the
    // press clicks.
    event->accept();
    // Held down, the key presses once.
    if (type == QEvent::KeyPress && !key->isAutoRepeat() && button.isEnabled())
        button.click();
    return true;
}

} // namespace HarbrixUI::ReturnKey
