/*
 * Keeps only the string entries of a bundle's info dictionary and serves them through lookups that
 * all pass through string(), which applies the single absence rule. url() adds strict parsing on
 * top of string(). The named accessors and updatesConfigured() are thin wrappers over those two.
 */
#include "HarbrixKit/config/OwnerConfig.h"

#include "Platform/Bundle.h"

namespace HarbrixKit {

OwnerConfig::OwnerConfig(const QVariantMap &dictionary)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Numbers, arrays and other non-string values are dropped here, so string() only ever sees
        // text.
        if (it.value().typeId() == QMetaType::QString)
            info.insert(it.key(), it.value().toString());
    }
}

OwnerConfig OwnerConfig::main()
{
    const Platform::Bundle &bundle = Platform::Bundle::main();
    // A bundle without info gives an empty map, so every lookup then returns absent.
    return bundle.hasInfo() ? OwnerConfig(bundle.info()) : OwnerConfig();
}

std::optional<QString> OwnerConfig::string(const QString &key) const
{
    const auto it = info.constFind(key);
    if (it == info.cend() || it->isEmpty() || it->contains(QLatin1String("PLACEHOLDER")))
        return std::nullopt;
    return *it;
}

std::optional<QUrl> OwnerConfig::url(const QString &key) const
{
    const std::optional<QString> text = string(key);
    if (!text)
        return std::nullopt;
    // StrictMode makes malformed text come out as an invalid URL, which is reported as absent
    // rather than as a partly parsed address.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QString> OwnerConfig::supportEmail() const
{
    return string(InfoKey::supportEmail);
}

std::optional<QUrl> OwnerConfig::siteURL() const
{
    return url(InfoKey::siteURL);
}

std::optional<QUrl> OwnerConfig::boxAppsURL() const
{
    return url(InfoKey::boxAppsURL);
}

std::optional<QUrl> OwnerConfig::boxPageURL() const
{
    return url(InfoKey::boxPageURL);
}

bool OwnerConfig::updatesConfigured() const
{
    return string(InfoKey::updateFeedURL) && string(InfoKey::updatePublicKey);
}

} // namespace HarbrixKit
