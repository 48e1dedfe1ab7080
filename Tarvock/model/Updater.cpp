/*
 * Bridges an optional update controller to the driver's own properties. The constructor starts it
 * only when both the feed address and the public key entries are set and the framework callable
 * yields a controller. It then mirrors the controller's can-check flag and its check results into
 * m_canCheck and m_newerVersion through queued calls. The setters emit only on a real change.
 * shared() builds one process-wide instance with an empty framework, so it has no controller and
 * checks do nothing.
 */
#include "Tarvock/model/Updater.h"

#include "HarbrixKit/config/OwnerConfig.h"

#include <QCoreApplication>

namespace Tarvock {

Updater::Updater(const HarbrixKit::OwnerConfig &config, const Framework &framework, QObject *parent)
    : QObject(parent)
{
    // If either entry is missing, the driver has no controller and canCheck stays false.
    if (!config.string(HarbrixKit::InfoKey::updateFeedURL) || !config.string(HarbrixKit::InfoKey::updatePublicKey))
        return;
    // An empty framework function counts as no framework.
    m_controller = framework ? framework() : nullptr;
    if (!m_controller)
        return;
    // Values may come from any thread; each reaches the driver on its own thread.
    connect(m_controller.get(), &UpdateController::canCheckChanged, this,
            [this](bool canCheck) { setCanCheck(canCheck); }, Qt::QueuedConnection);
    connect(m_controller.get(), &UpdateController::foundUpdate, this,
            [this](const QString &version) { setNewerVersion(version); }, Qt::QueuedConnection);
    connect(m_controller.get(), &UpdateController::foundNoUpdate, this,
            [this] { setNewerVersion(std::nullopt); }, Qt::QueuedConnection);
    const bool current = m_controller->canCheck();
    // The starting value also goes through the event queue, so it arrives after construction, just
    // like later changes.
    QMetaObject::invokeMethod(this, [this, current] { setCanCheck(current); }, Qt::QueuedConnection);
}

Updater::~Updater() = default;

Updater &Updater::shared()
{
    // No software-update framework ships on Linux.
    static Updater *updater = new Updater(HarbrixKit::OwnerConfig::main(), {}, QCoreApplication::instance());
    return *updater;
}

void Updater::checkForUpdates()
{
    if (m_controller)
        m_controller->checkForUpdates();
}

std::function<void()> Updater::checkAction()
{
    // The weak pointer makes the action do nothing once the driver is gone.
    return [driver = QPointer<Updater>(this)] {
        if (driver)
            driver->checkForUpdates();
    };
}

void Updater::setCanCheck(bool canCheck)
{
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    emit canCheckChanged();
}

void Updater::setNewerVersion(const std::optional<QString> &version)
{
    if (m_newerVersion == version)
        return;
    m_newerVersion = version;
    emit newerVersionChanged();
}

} // namespace Tarvock
