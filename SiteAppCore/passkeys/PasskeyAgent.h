#pragma once

#include "SiteAppCore/passkeys/PasskeyAllowList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace SiteAppCore {

class Files;
class Keychain;

// What the passkey machinery offers the application in its normal mode: the
// allow list of made apps with its keychain key.
namespace PasskeyAgent {

// The keychain service of the allow-list key; the account is bundleIdentifier().
[[nodiscard]] QString keyService();
// The main bundle's identifier, or the application's own when it has none.
[[nodiscard]] QString bundleIdentifier();

// The 32-byte HMAC key of the allow list, made and stored at first need;
// absent when the keychain cannot give or keep one. Never logged or shown.
[[nodiscard]] std::optional<QByteArray> allowListKey(Keychain &keychain);
[[nodiscard]] std::optional<QByteArray> allowListKey();

// The allow list "<support>/<bundle id>/passkey-apps.json"; absent without a key.
[[nodiscard]] std::optional<PasskeyAllowList> allowList(const QString &support, Keychain &keychain,
                                                        std::shared_ptr<Files> files);
// The same with the Secret Service and the disk (deleting, never trashing).
[[nodiscard]] std::optional<PasskeyAllowList> allowList(const QString &support);
// "<support>/<bundle id>/passkey-apps.json".
[[nodiscard]] QString allowListFile(const QString &support);
// The same list with its key asked for at first need, not now: the Secret
// Service may first ask the user to unlock or make a keyring, and that
// question waits until a made app's row is read or written. When the keyring
// refuses, the list has no rows and writes none.
[[nodiscard]] PasskeyAllowList allowListAtFirstNeed(const QString &support);

} // namespace PasskeyAgent
} // namespace SiteAppCore
