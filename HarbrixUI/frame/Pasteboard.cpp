/*
 * Backs SystemPasteboard with the application's QClipboard, clearing it before each write so that
 * only the plain text remains.
 */
#include "HarbrixUI/frame/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace HarbrixUI {

void SystemPasteboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString SystemPasteboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

} // namespace HarbrixUI
