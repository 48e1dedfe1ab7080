#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

// Strict readers for pack manifests, which decode all or nothing: each gives
// nothing for a value of another JSON type.
namespace SiteAppCore::PackJson {

[[nodiscard]] std::optional<QJsonObject> object(const QByteArray &json);

// A whole number in the signed 64-bit range; 1.5 and "1" are not.
[[nodiscard]] std::optional<qint64> integer(const QJsonValue &value);
[[nodiscard]] std::optional<QString> text(const QJsonValue &value);
[[nodiscard]] std::optional<bool> boolean(const QJsonValue &value);
[[nodiscard]] std::optional<QStringList> texts(const QJsonValue &value);

} // namespace SiteAppCore::PackJson
