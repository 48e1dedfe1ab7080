#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace SiteAppCore {

// An address parsed as a URL (absolute or relative), or absent when it is
// not one.
[[nodiscard]] std::optional<QUrl> parseURL(const QString &address);

// The host in its encoded form: international names in punycode, IPv6
// literals without brackets; empty when there is none.
[[nodiscard]] QString encodedHost(const QUrl &url);

// A site address from typed or pasted text: http or https with a host that
// has a dot or is "localhost"; a bare host gets "https://" in front.
[[nodiscard]] std::optional<QUrl> siteURL(const QString &text);

// Host (without "www."), port and path, for showing under an app; the
// address itself when it has no host.
[[nodiscard]] QString displayAddress(const QString &address);

// The address without a leading "https://" and without a lone trailing "/".
[[nodiscard]] QString shortAddress(const QString &address);

// scheme://host[:port], or absent without a scheme or host.
[[nodiscard]] std::optional<QString> siteOrigin(const QString &address);

} // namespace SiteAppCore
