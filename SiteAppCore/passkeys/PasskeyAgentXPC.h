#pragma once

#include <QString>

namespace SiteAppCore {

// The passkey agent's interface on the session bus, shared by the agent and
// the made apps. The service is named "<bundle id>.passkeys"; its methods, in
// this order: ping() -> b, whether passkeys can be used; perform(ay) -> ay,
// one JSON request in, the reply envelope {"ok": answer} or {"error": name}
// out; cancel(), no reply, ends the caller's running request.
namespace PasskeyAgentXPC {

inline QString interfaceName()
{
    return QStringLiteral("com.quelmerid.harbrix.PasskeyAgentXPC");
}

inline QString objectPath()
{
    return QStringLiteral("/");
}

} // namespace PasskeyAgentXPC
} // namespace SiteAppCore
