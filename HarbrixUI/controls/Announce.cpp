/*
 * Posts spoken announcements. say() first hands the text to the heard hook, then finds or creates
 * one Announcement child of the announcing element, stores the text on it and posts an
 * accessibility Alert for it. Assistive technologies reach that object through
 * AnnouncementInterface, which a factory installed on first use supplies, and its name is the
 * stored text. Repeated calls on one window reuse the same child and overwrite its text, so the
 * latest call's text is the one read.
 */
#include "HarbrixUI/controls/Announce.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace HarbrixUI::Announce {

std::function<void(const QString &text)> heard;

namespace {

// The element that speaks: a notification of the announcing window (or of
// the application) whose name is the latest text.
class Announcement final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Read back as the accessible name, and overwritten by each say() on the same element.
    QString text;
};

class AnnouncementInterface final : public QAccessibleObject
{
public:
    explicit AnnouncementInterface(Announcement *announcement)
        : QAccessibleObject(announcement)
    {}

    QAccessibleInterface *parent() const override
    {
        // The announcing element is the object's QObject parent, so the notification appears under
        // that window or under the application.
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const Announcement *>(object())->text;
        return {};
    }
};

// Answers only for Announcement objects; for any other object it returns null, which leaves that
// object to Qt's other factories.
QAccessibleInterface *announcementFactory(const QString &, QObject *object)
{
    if (auto *announcement = qobject_cast<Announcement *>(object))
        return new AnnouncementInterface(announcement);
    return nullptr;
}

Announcement *announcementOf(QObject *element)
{
    // The function-local static runs the lambda once, so the factory is installed before the first
    // Announcement can be queried, and never twice.
    static const bool installed = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Only direct children are searched, and a new one is made only when none is found, so each
    // element keeps one Announcement across calls.
    if (auto *existing = element->findChild<Announcement *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Announcement(element);
}

} // namespace

void say(const QString &text)
{
    if (heard)
        heard(text);
    Announcement *announcement = announcementOf(announcingElement());
    // The text is set before the event is posted so that the interface reports the new name when
    // the alert is handled.
    announcement->text = text;
    QAccessibleEvent event(announcement, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

QObject *announcingElement()
{
    if (QWidget *window = QApplication::activeWindow())
        return window;
    return QCoreApplication::instance();
}

} // namespace HarbrixUI::Announce

#include "Announce.moc"
