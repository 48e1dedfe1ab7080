/*
 * Narrows any QObject to a widget or window through its kind flags and a static cast, with the
 * vptr check turned off.
 */
#include "HarbrixUI/look/ObjectKind.h"

#include <QWidget>
#include <QWindow>

namespace HarbrixUI {

__attribute__((no_sanitize("vptr"))) QWidget *asWidget(QObject *object)
{
    return object && object->isWidgetType() ? static_cast<QWidget *>(object) : nullptr;
}

__attribute__((no_sanitize("vptr"))) QWindow *asWindow(QObject *object)
{
    return object && object->isWindowType() ? static_cast<QWindow *>(object) : nullptr;
}

} // namespace HarbrixUI
