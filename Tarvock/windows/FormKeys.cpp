/*
 * Turns one key press into a click on one of a screen's two buttons; the result tells the caller
 * whether to stop the key there.
 */
#include "Tarvock/windows/FormKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace Tarvock {

bool pressFormKey(const QKeyEvent &event, QAbstractButton *leave, QAbstractButton *primary)
{
    const int key = event.key();
    // Escape with any modifier held is not handled here and goes on.
    if (key == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) {
        leave->click();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (primary->isEnabled())
        primary->click();
    return true;
}

} // namespace Tarvock
