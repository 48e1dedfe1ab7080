#pragma once

#include <QWidget>

#include <optional>

namespace HarbrixUI {
class SettingsSwitch;
}

namespace Tarvock {

// The "Use passkeys" row. Passkeys are usable when this computer is ready
// for them and the app is not private; while they are not, the switch reads
// off and cannot be turned, whatever the app record holds.
class PasskeySwitch final : public QWidget
{
    Q_OBJECT

public:
    PasskeySwitch(const std::optional<bool> &offer, bool isPrivate, bool ready, QWidget *parent = nullptr);

    // Shows a new offer and privacy; readiness stays as built.
    void setState(const std::optional<bool> &offer, bool isPrivate);

    [[nodiscard]] static bool usable(bool isPrivate, bool ready) { return ready && !isPrivate; }
    [[nodiscard]] static QString detail(bool isPrivate, bool ready);

    [[nodiscard]] HarbrixUI::SettingsSwitch *row() const { return m_row; }

signals:
    // The user turned the switch; the offer is never unset again.
    void turned(bool offer);

private:
    HarbrixUI::SettingsSwitch *m_row;
    bool m_ready;
};

// Whether this computer can serve passkeys for made apps: the application
// may use security keys and the passkey agent's service is registered.
[[nodiscard]] bool passkeysReady();

} // namespace Tarvock
