/*
 * Paints the application's window icon scaled into a fixed square, and reports whether any window
 * icon is set.
 */
#include "HarbrixUI/windows/AppIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace HarbrixUI {

AppIcon::AppIcon(int side, QWidget *parent)
    : QWidget(parent)
{
    AccessibleControl::installAccessibility();
    setFixedSize(side, side);
}

bool AppIcon::exists()
{
    return !QGuiApplication::windowIcon().isNull();
}

void AppIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QGuiApplication::windowIcon().paint(&painter, rect());
}

} // namespace HarbrixUI
