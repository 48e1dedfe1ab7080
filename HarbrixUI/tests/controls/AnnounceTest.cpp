/*
 * Checks that Announce::say reports each text once through the Announce::heard hook and leaves it
 * as the name of a notification child of the announcing element. That element is the application
 * object when no window is active, and the active window once one is. Hearing sets the hook for as
 * long as it lives, so it must exist before say is called.
 */
#include "HarbrixUI/controls/Announce.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// The notification an element speaks through, as assistive technologies see it.
QAccessibleInterface *notificationOf(QObject *element)
{
    // Looks one level down only, among direct children, and returns the first one whose role is a
    // notification.
    for (QObject *child : element->children()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(child);
        if (face && face->role() == QAccessible::Notification)
            return face;
    }
    return nullptr;
}

struct Hearing
{
    Hearing() { Announce::heard = [this](const QString &text) { heard.append(text); }; }
    // Clearing the hook keeps a later say from appending to a list that no longer exists.
    ~Hearing() { Announce::heard = nullptr; }
    QStringList heard;
};

} // namespace

TEST(Announce, HeardOnceAndSpokenForTheApplicationWithoutAWindow)
{
    Hearing hearing;
    ASSERT_EQ(Announce::announcingElement(), QCoreApplication::instance());

    Announce::say(QStringLiteral("Made Mail."));
    EXPECT_EQ(hearing.heard, QStringList{QStringLiteral("Made Mail.")});
    QAccessibleInterface *notification = notificationOf(QCoreApplication::instance());
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("Made Mail."));
}

TEST(Announce, SpokenForTheActiveWindow)
{
    Hearing hearing;
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(Announce::announcingElement(), &window);

    Announce::say(QStringLiteral("Moved to the Trash."));
    Announce::say(QStringLiteral("Undone."));
    EXPECT_EQ(hearing.heard.size(), 2);
    QAccessibleInterface *notification = notificationOf(&window);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->text(QAccessible::Name), QStringLiteral("Undone."));
    EXPECT_EQ(notification->parent()->object(), &window);
}
