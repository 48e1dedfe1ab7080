#pragma once

#include "SiteAppCore/passkeys/Keychain.h"

#include <functional>

namespace SiteAppCore {

// The freedesktop Secret Service through QtKeychain, never a plain-file
// fallback. Its jobs run on one thread of their own, from any thread; each
// call needs a Qt application object and blocks its caller until the
// service answers, which may take a question to the user. Once the service
// refuses (the user cancelled its question, or there is no service), this
// keychain asks no more and answers nothing.
class SecretServiceKeychain : public Keychain
{
public:
    // Runs work on the thread of the keychain jobs and waits for it: the
    // keychain library serves one thread only.
    static void serve(const std::function<void()> &work);

    std::optional<QByteArray> find(const QString &service, const QString &account) override;
    // The label is the keychain library's own: it offers no way to set one.
    bool add(const QString &service, const QString &account, const QString &label,
             const QByteArray &data) override;
    bool refused() const override { return m_refused; }

private:
    bool m_refused = false;
};

} // namespace SiteAppCore
