/*
 * Reads the content host and the pack key from the main owner config. Each is made once, in a
 * function-local static on first use. The host becomes an https feed address and the key text
 * becomes an Ed25519 key.
 */
#include "SiteAppCore/packs/PackConfig.h"

#include "SiteAppCore/packs/PackKey.h"

#include "HarbrixKit/config/OwnerConfig.h"

namespace SiteAppCore::PackConfig {

namespace {

const QString hostKey = QStringLiteral("TarvockContentHost");
const QString keyKey = QStringLiteral("TarvockPackKey");

const HarbrixKit::OwnerConfig &mainConfig()
{
    static const HarbrixKit::OwnerConfig config = HarbrixKit::OwnerConfig::main();
    return config;
}

} // namespace

QUrl addressOn(const HarbrixKit::OwnerConfig &config, const QString &path)
{
    const std::optional<QString> host = config.string(hostKey);
    if (!host)
        return {};
    // The value is a bare host (with an optional port); anything that would
    // change the path, the scheme or add credentials makes it unusable.
    const QUrl url(QStringLiteral("https://") + *host + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.path() != path || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl address(const QString &path)
{
    return addressOn(mainConfig(), path);
}

PackKey keyFrom(const HarbrixKit::OwnerConfig &config)
{
    const std::optional<QString> text = config.string(keyKey);
    if (!text)
        return {};
    const std::optional<PackKey> key = PackKey::fromBase64(*text);
    // A key that is set but malformed ends the process here instead of yielding a null key, which
    // would verify nothing.
    if (!key)
        qFatal("TarvockPackKey in Info.plist is not the base64 text of an Ed25519 public key");
    return *key;
}

const PackKey &key()
{
    // Made on the first call only, so later changes to the config are not seen.
    static const PackKey value = keyFrom(mainConfig());
    return value;
}

} // namespace SiteAppCore::PackConfig
