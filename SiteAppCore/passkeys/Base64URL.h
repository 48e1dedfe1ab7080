#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace SiteAppCore {

// Base64url without "=" padding: every byte string on the passkey wire.
namespace Base64URL {

[[nodiscard]] QString encode(const QByteArray &bytes);
// Up to two trailing "=" are accepted; any other character outside the
// base64url alphabet, or a length that cannot be base64, gives no value.
[[nodiscard]] std::optional<QByteArray> decode(const QString &text);

} // namespace Base64URL
} // namespace SiteAppCore
