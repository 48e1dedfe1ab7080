#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace HarbrixKit {
struct OwnerConfig;
}

namespace Tarvock {

// What the driver needs of a software-update framework's updater: its
// can-check flag, a check the user started, and what a check found. The
// framework may report from any thread.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] virtual bool canCheck() const = 0;
    virtual void checkForUpdates() = 0;

signals:
    void canCheckChanged(bool canCheck);
    void foundUpdate(const QString &displayVersion);
    void foundNoUpdate();
};

// The application's driver of the software-update framework: it starts the
// framework only when the application's Info.plist sets both of its entries
// (feed address and public key), and publishes whether a check can start and
// which newer version the last check found. No framework ships on Linux, so
// the live driver finds none and never starts.
class Updater : public QObject
{
    Q_OBJECT

public:
    // Makes the framework's controller; nullptr when there is no framework.
    using Framework = std::function<std::unique_ptr<UpdateController>()>;

    Updater(const HarbrixKit::OwnerConfig &config, const Framework &framework, QObject *parent = nullptr);
    ~Updater() override;

    // The process's driver, made on first use from the main bundle.
    [[nodiscard]] static Updater &shared();

    [[nodiscard]] bool canCheck() const { return m_canCheck; }
    [[nodiscard]] const std::optional<QString> &newerVersion() const { return m_newerVersion; }
    // Present only when the framework was started.
    [[nodiscard]] UpdateController *controller() const { return m_controller.get(); }

    // A check the user started; nothing without a controller.
    void checkForUpdates();
    // The settings' check action: holds the driver weakly.
    [[nodiscard]] std::function<void()> checkAction();

signals:
    void canCheckChanged();
    void newerVersionChanged();

private:
    void setCanCheck(bool canCheck);
    void setNewerVersion(const std::optional<QString> &version);

    bool m_canCheck = false;
    std::optional<QString> m_newerVersion;
    std::unique_ptr<UpdateController> m_controller;
};

} // namespace Tarvock
