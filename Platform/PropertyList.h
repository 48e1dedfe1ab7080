#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace Platform {

// Property lists (XML or binary) as Qt values: string -> QString,
// integer -> qint64, real -> double, bool -> bool, date -> QDateTime (UTC),
// data -> QByteArray, array -> QVariantList, dictionary -> QVariantMap.
namespace PropertyList {

// Any top-level value; an invalid QVariant when the bytes are no property list.
[[nodiscard]] QVariant parse(const QByteArray &data);

// A top-level dictionary, or absent.
[[nodiscard]] std::optional<QVariantMap> parseDictionary(const QByteArray &data);
[[nodiscard]] std::optional<QVariantMap> readDictionary(const QString &path);

// XML form of a value; values with no property-list kind are left out.
[[nodiscard]] QByteArray toXml(const QVariant &value);
[[nodiscard]] QByteArray toBinary(const QVariant &value);

} // namespace PropertyList
} // namespace Platform
