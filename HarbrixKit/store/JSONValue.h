#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

namespace HarbrixKit::JSONValue {

// Compact JSON with the object keys in sorted order. Any value may stand at
// the top, not only an object or an array. Throws JSONEncodeError for a
// number that is not finite.
[[nodiscard]] QByteArray serialize(const QJsonValue &value);

// Throws JSONDecodeError when the bytes are not one JSON value.
[[nodiscard]] QJsonValue parse(const QByteArray &data);

// Dates as ISO 8601 text in UTC, whole seconds: "2024-05-01T09:30:00Z".
[[nodiscard]] QString date(const QDateTime &time);

// Strict readers for decoding: each throws JSONDecodeError naming the key
// when it is missing or of another type.
[[nodiscard]] QJsonObject object(const QJsonValue &value, const QString &what);
[[nodiscard]] QString string(const QJsonObject &object, const QString &key);
[[nodiscard]] QDateTime date(const QJsonObject &object, const QString &key);
// A whole number that fits in 64 bits ("3" and "3.0" are; "3.5" is not).
[[nodiscard]] qint64 integer(const QJsonObject &object, const QString &key);
[[nodiscard]] double number(const QJsonObject &object, const QString &key);
[[nodiscard]] bool boolean(const QJsonObject &object, const QString &key);

} // namespace HarbrixKit::JSONValue
