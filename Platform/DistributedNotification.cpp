/*
 * Maps dotted notification names to D-Bus signals on the session bus at path "/". post sends a
 * signal carrying one string. DistributedObserver connects its deliver slot in the constructor and
 * re-emits each arrival as received. It disconnects in the destructor only if the connect
 * succeeded.
 */
#include "Platform/DistributedNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace Platform {

namespace {

const QString rootPath = QStringLiteral("/");

// Splits "a.b.c.name" into ("a.b.c", "name"); empty texts when the name
// cannot form a D-Bus signal.
std::pair<QString, QString> split(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Example: "org.app.changed" gives ("org.app", "changed"); "changed", ".x" and "a." all give
    // empty texts.
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    const QString interface = name.left(dot);
    // "app.changed" would leave the interface "app", which has no dot; D-Bus interface names need
    // at least two elements.
    if (!interface.contains(u'.'))
        return {};
    return {interface, name.mid(dot + 1)};
}

} // namespace

bool DistributedNotification::post(const QString &name, const QString &object)
{
    const auto [interface, member] = split(name);
    if (interface.isEmpty())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(rootPath, interface, member);
    signal << object;
    return QDBusConnection::sessionBus().send(signal);
}

DistributedObserver::DistributedObserver(const QString &name, QObject *parent)
    : QObject(parent)
{
    std::tie(m_interface, m_member) = split(name);
    if (m_interface.isEmpty())
        return;
    // An empty service matches any sender; deliver takes one QString, so only signals with that
    // argument reach it.
    m_listening = QDBusConnection::sessionBus().connect(QString(), rootPath, m_interface, m_member,
                                                         this, SLOT(deliver(QString)));
}

DistributedObserver::~DistributedObserver()
{
    if (m_listening)
        QDBusConnection::sessionBus().disconnect(QString(), rootPath, m_interface, m_member,
                                                 this, SLOT(deliver(QString)));
}

void DistributedObserver::deliver(const QString &object)
{
    emit received(object);
}

} // namespace Platform
