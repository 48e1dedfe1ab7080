#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace HarbrixKit {

// Info.plist keys the kit reads.
namespace InfoKey {
inline constexpr QLatin1String displayName{"CFBundleDisplayName"};
inline constexpr QLatin1String name{"CFBundleName"};
inline constexpr QLatin1String boxName{"HXBoxName"};
inline constexpr QLatin1String boxCount{"HXBoxCount"};
inline constexpr QLatin1String supportEmail{"HXSupportEmail"};
inline constexpr QLatin1String siteURL{"HXSiteURL"};
inline constexpr QLatin1String boxAppsURL{"HXBoxAppsURL"};
inline constexpr QLatin1String boxPageURL{"HXBrimCaskURL"};
// The software-update framework's own keys: its feed address and public key.
inline constexpr QLatin1String updateFeedURL{"SUFeedURL"};
inline constexpr QLatin1String updatePublicKey{"SUPublicEDKey"};
} // namespace InfoKey

// The string entries of the application's Info.plist, with one rule for
// "unset": an empty value or one containing "PLACEHOLDER" counts as absent.
struct OwnerConfig
{
    QMap<QString, QString> info;

    OwnerConfig() = default;
    // Keeps only the entries whose value is a string.
    explicit OwnerConfig(const QVariantMap &dictionary);

    // The main bundle's Info.plist; empty when it has none.
    [[nodiscard]] static OwnerConfig main();

    [[nodiscard]] std::optional<QString> string(const QString &key) const;
    [[nodiscard]] std::optional<QUrl> url(const QString &key) const;

    [[nodiscard]] std::optional<QString> supportEmail() const;
    [[nodiscard]] std::optional<QUrl> siteURL() const;
    [[nodiscard]] std::optional<QUrl> boxAppsURL() const;
    [[nodiscard]] std::optional<QUrl> boxPageURL() const;
    [[nodiscard]] bool updatesConfigured() const;

    bool operator==(const OwnerConfig &) const = default;
};

} // namespace HarbrixKit
