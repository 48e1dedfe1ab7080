/*
 * Reads values of pack manifests with exact type checks. Each reader gives nothing unless the
 * value has exactly the expected JSON type. texts drops the whole list on one non-string item.
 */
#include "SiteAppCore/packs/PackJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace SiteAppCore::PackJson {

std::optional<QJsonObject> object(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error, or a top-level array or scalar, gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers within range come back unchanged under either fallback.
    const qint64 first = value.toInteger(0);
    // toInteger returns its fallback for a fraction or an out-of-range double, so different
    // results under fallbacks 0 and 1 reveal it. For example, 1.5 gives 0 and 1, while 7 gives 7
    // twice.
    if (first != value.toInteger(1))
        return std::nullopt;
    return first;
}

std::optional<QString> text(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolean(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QStringList> texts(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

} // namespace SiteAppCore::PackJson
