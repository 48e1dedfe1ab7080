#pragma once

#include <QString>

namespace SiteAppCore {

// The page side of a made app's passkeys: a script that hands the page's
// WebAuthn requests to the made app, which forwards them to the passkey
// agent, and a script that switches passkeys off.
namespace PasskeyPage {

// The name the made app registers its message handler under.
[[nodiscard]] QString handler();
// The passkey agent's service name for the application that made the app.
[[nodiscard]] QString service(const QString &maker);
// The bridge; with `gesture`, a registration needs the user's activation.
[[nodiscard]] QString bridge(bool gesture);
// Passkeys off: the page sees no public-key credentials at all.
[[nodiscard]] const QString &hide();

} // namespace PasskeyPage
} // namespace SiteAppCore
