/*
 * Keeps one running copy per session over the session bus. claim() exports this object and asks
 * for the bus name with no queuing and no replacement. handOver() calls Open on whichever process
 * holds the name, and Open re-emits the arguments as opened. The destructor releases the name only
 * if claim() won it.
 */
#include "Tarvock/app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace Tarvock {

namespace {

const QString objectPath = QStringLiteral("/Instance");
const QString interfaceName = QStringLiteral("com.quelmerid.harbrix.Instance");

} // namespace

SingleInstance::SingleInstance(const QString &busName, QObject *parent)
    : QObject(parent)
    , m_busName(busName)
{
}

SingleInstance::~SingleInstance()
{
    if (!m_owner)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPath);
    bus.unregisterService(m_busName);
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no bus at all the claim counts as won, so the start runs on its own and never tries a
    // hand-over.
    if (!bus.isConnected())
        return true;
    // The object is exported before the name is requested, so Open is already reachable the moment
    // the name is granted.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    QDBusConnectionInterface *daemon = bus.interface();
    const auto reply = daemon->registerService(m_busName, QDBusConnectionInterface::DontQueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
    m_owner = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    // A lost claim withdraws the export, so nothing is left registered under a name this process
    // does not own.
    if (!m_owner)
        bus.unregisterObject(objectPath);
    return m_owner;
}

bool SingleInstance::handOver(const QStringList &arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, objectPath, interfaceName, QStringLiteral("Open"));
    call << arguments;
    // Blocks for up to 5000 ms. An error reply or a timeout gives false.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Open(const QStringList &arguments)
{
    emit opened(arguments);
}

} // namespace Tarvock
