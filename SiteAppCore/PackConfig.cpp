/*
 * Reads the content host and the pack signing key from the main bundle's Info.plist, each once
 * into a function-local static. Blank values, and values containing PLACEHOLDER, count as not
 * configured. address builds an https URL only from a bare host. key stops the process when a
 * configured key is not the base64 text of a key.
 */
#include "SiteAppCore/PackConfig.h"

#include "SiteAppCore/PackKey.h"

#include "Platform/Bundle.h"

namespace SiteAppCore::PackConfig {

namespace {

QString configured(const QString &value)
{
    const QString trimmed = value.trimmed();
    // An empty result means "not configured" to every caller in this file.
    if (trimmed.isEmpty() || trimmed.contains(QStringLiteral("PLACEHOLDER")))
        return {};
    return trimmed;
}

const QString &host()
{
    static const QString value = Platform::Bundle::main().infoString(QStringLiteral("TarvockContentHost"));
    return value;
}

} // namespace

QUrl addressOn(const QString &hostValue, const QString &path)
{
    const QString host = configured(hostValue);
    if (host.isEmpty())
        return {};
    // The value is a bare host (with an optional port); anything that would
    // change the path, the scheme or add credentials makes it unusable.
    const QUrl url(QStringLiteral("https://") + host + path, QUrl::StrictMode);
    // The parsed URL must keep exactly the given path. For example, the host value
    // "evil.example/x" with the path "/a" parses with the path "/x/a" and is refused; a value such
    // as "user@host" is refused for its user info.
    if (!url.isValid() || url.host().isEmpty() || url.path() != path || url.hasQuery()
        || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

QUrl address(const QString &path)
{
    return addressOn(host(), path);
}

PackKey keyFrom(const QString &keyValue)
{
    const QString text = configured(keyValue);
    // An unset key gives a default PackKey and no failure; only a configured but unreadable key is
    // fatal.
    if (text.isEmpty())
        return {};
    const std::optional<PackKey> key = PackKey::fromBase64(text);
    if (!key)
        qFatal("TarvockPackKey in Info.plist is not the base64 text of an Ed25519 public key");
    return *key;
}

const PackKey &key()
{
    static const PackKey value = keyFrom(Platform::Bundle::main().infoString(QStringLiteral("TarvockPackKey")));
    return value;
}

} // namespace SiteAppCore::PackConfig
