#pragma once

class QObject;
class QWidget;
class QWindow;

namespace HarbrixUI {

// For code that is handed every object of the application (event filters
// on it, the accessibility factory). The web engine's own objects are built
// without type information: a dynamic cast of one crashes, and the
// undefined-behaviour check cannot prove any call on one. These ask the
// object only what every QObject answers without a virtual call.

// `object` as a widget; none when it is none or no widget.
QWidget *asWidget(QObject *object);

// `object` as a window of the window system; none when it is none or not one.
QWindow *asWindow(QObject *object);

} // namespace HarbrixUI
