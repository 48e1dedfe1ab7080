#pragma once

#include "SiteAppCore/passkeys/Keychain.h"

namespace SiteAppCore {

// The freedesktop Secret Service through QtKeychain, never a plain-file
// fallback. Each call waits for its job in a local event loop, so it needs a
// Qt application object and blocks its thread.
class SecretServiceKeychain : public Keychain
{
public:
    std::optional<QByteArray> find(const QString &service, const QString &account) override;
    // The label is the keychain library's own: it offers no way to set one.
    bool add(const QString &service, const QString &account, const QString &label,
             const QByteArray &data) override;
};

} // namespace SiteAppCore
