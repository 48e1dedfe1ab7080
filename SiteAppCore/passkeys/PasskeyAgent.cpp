/*
 * Keeps the allow list's HMAC key as a generic-password item under a fixed service, with the
 * bundle identifier as the account, and builds allow lists on it. allowListKey looks for the
 * stored item first and makes 32 random bytes only when no item of the right size is found and the
 * keychain did not refuse. The overloads without a keychain each use a fresh
 * SecretServiceKeychain. allowList needs the key at once, while allowListAtFirstNeed gives the
 * list a source that runs the same lookup only when the list first needs it.
 */
#include "SiteAppCore/passkeys/PasskeyAgent.h"

#include "Platform/Bundle.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/passkeys/Keychain.h"
#include "SiteAppCore/passkeys/SecretServiceKeychain.h"

#include <openssl/rand.h>

namespace SiteAppCore::PasskeyAgent {

namespace {

// Both the size a found item must have to be used and the number of random bytes made for a new
// key.
constexpr int keySize = 32;

} // namespace

QString keyService()
{
    return QStringLiteral("Tarvock passkey apps");
}

QString bundleIdentifier()
{
    const QString identifier = Platform::Bundle::main().identifier();
    // An empty identifier falls back to a fixed one, so the keychain account and the file path
    // always have a middle part.
    return identifier.isEmpty() ? QStringLiteral("com.quelmerid.harbrix.tarvock") : identifier;
}

std::optional<QByteArray> allowListKey(Keychain &keychain)
{
    const QString account = bundleIdentifier();
    const std::optional<QByteArray> found = keychain.find(keyService(), account);
    // A found item of another size is not used; the add below then meets an existing item and
    // fails, so the call gives nothing.
    if (found && found->size() == keySize)
        return found;
    // A refused question is the user's answer: adding a key would ask again.
    if (keychain.refused())
        return std::nullopt;

    QByteArray key(keySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), keySize) != 1)
        return std::nullopt;
    if (!keychain.add(keyService(), account, keyService(), key))
        return std::nullopt;
    return key;
}

std::optional<QByteArray> allowListKey()
{
    SecretServiceKeychain keychain;
    return allowListKey(keychain);
}

std::optional<PasskeyAllowList> allowList(const QString &support, Keychain &keychain,
                                          std::shared_ptr<Files> files)
{
    const std::optional<QByteArray> key = allowListKey(keychain);
    if (!key)
        return std::nullopt;
    return PasskeyAllowList(std::move(files), allowListFile(support), *key);
}

std::optional<PasskeyAllowList> allowList(const QString &support)
{
    SecretServiceKeychain keychain;
    return allowList(support, keychain, std::make_shared<DiskFiles>(false));
}

QString allowListFile(const QString &support)
{
    return support + u'/' + bundleIdentifier() + QStringLiteral("/passkey-apps.json");
}

PasskeyAllowList allowListAtFirstNeed(const QString &support)
{
    return PasskeyAllowList(std::make_shared<DiskFiles>(false), allowListFile(support),
                            [] { return allowListKey(); });
}

} // namespace SiteAppCore::PasskeyAgent
