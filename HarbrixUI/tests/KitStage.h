#pragma once

#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

// A shown window of the kit's look in one appearance, for the controls
// under test to sit on.
struct KitStage
{
    explicit KitStage(HarbrixUI::Appearance appearance = HarbrixUI::Appearance::light, QSize size = {400, 200})
    {
        HarbrixUI::setAppearance(&root, appearance);
        root.resize(size);
        root.show();
    }

    template<typename Widget>
    Widget *place(Widget *widget, const QRect &geometry)
    {
        widget->setParent(&root);
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }

    // Makes the window the active one, so focus and keys reach it.
    void activate()
    {
        root.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&root);
    }

    QImage render()
    {
        QImage image(root.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        root.render(&image);
        return image;
    }

    HarbrixUI::Backdrop root;
};

// The kit's accessible interface of a widget; Qt keeps it.
inline QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}
