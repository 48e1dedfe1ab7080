#pragma once

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace HarbrixUI {

// One style of a kind for every widget that wears it, living as long as the
// application: a style set on a widget is not owned by it.
template<typename Style>
QStyle *sharedStyle()
{
    static QPointer<Style> shared;
    if (!shared) {
        shared = new Style;
        shared->setParent(qApp);
    }
    return shared;
}

} // namespace HarbrixUI
