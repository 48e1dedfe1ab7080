#pragma once

#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {
class LaunchAgent;
}

namespace Tarvock {
class CheckedSeals;
}

namespace Tarvock::PasskeyAgent {

// Runs the passkey agent and leaves the process with status 0 when the
// arguments hold "--passkey-agent"; otherwise returns at once. Call it first
// thing in main, before any application object exists.
void runIfRequested(int argc, char **argv);

// "<bundle id>.passkeys": the agent's name on the session bus.
[[nodiscard]] QString machServiceName();
// The agent's service file: "<bundle id>.passkeys.service".
[[nodiscard]] QString agentPlistName();
// The agent's service file for this executable.
[[nodiscard]] Platform::LaunchAgent launchAgent();
// Registers the agent when this process can use passkeys and it is not
// registered yet; unregisters it when the process cannot. Never fails.
void syncAgentRegistration();
// Whether this process may perform passkey requests: libfido2 can look for keys.
[[nodiscard]] bool hasBrowserPasskeyEntitlement();

struct Signature
{
    QString identifier;
    QString cdhash; // lower-case hex

    bool operator==(const Signature &) const = default;
};
// The seal of the bundle whose executable the process runs, when that seal
// holds and the process runs the very file on disk; absent otherwise.
[[nodiscard]] std::optional<Signature> callerSignature(qint64 pid);
// The allow-list row of the process: the row of its seal's identifier whose
// cdhash its bundle has now. A process whose identifier has no row is refused
// before any file of its bundle is hashed. Safe to call from any thread.
[[nodiscard]] std::optional<SiteAppCore::PasskeyAllowList::Row>
callerRow(qint64 pid, const SiteAppCore::PasskeyAllowList &list, CheckedSeals &seals);
// Two lower-case hexadecimal digits per byte.
[[nodiscard]] QString hexBytes(const QByteArray &bytes);

} // namespace Tarvock::PasskeyAgent
