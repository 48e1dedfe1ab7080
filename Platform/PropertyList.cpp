/*
 * Converts property lists to and from Qt values through libplist. parse() screens the bytes with
 * PropertyListCheck, lets libplist build a node tree, walks it recursively with toVariant, and
 * frees the tree through the guard. toXml and toBinary build a fresh tree with fromVariant and
 * serialize it. Undecodable text anywhere makes the whole parse fail rather than give a partial
 * value.
 */
#include "Platform/PropertyList.h"

#include "Platform/PropertyListCheck.h"
#include "Platform/Utf8.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace Platform::PropertyList {

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
const qint64 referenceEpochSeconds = 978307200;

// Lets unique_ptr release a libplist tree through plist_free.
struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Absent when a string or key is not UTF-8: libplist passes such bytes on
// unchecked, and a repaired text would no longer be what the list holds.
std::optional<QVariant> toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        const std::optional<QString> decoded = Utf8::decode(QByteArrayView(text, qsizetype(length)));
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
    case PLIST_DATA: {
        char *bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // Copied before free because the buffer libplist hands out belongs to the caller.
        const QByteArray result(bytes, qsizetype(length));
        free(bytes);
        return result;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // Example: seconds = 0 and micros = 500000 give 978307200500 ms, half a second past the
        // reference instant.
        const qint64 ms = (referenceEpochSeconds + seconds) * 1000 + micros / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            // One undecodable item anywhere below makes the whole array absent.
            std::optional<QVariant> item = toVariant(plist_array_get_item(node, i));
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // Cleared when a key or value cannot be decoded; the loop stops but still reaches
        // free(iter) below.
        bool sound = true;
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            // libplist marks the end of the dictionary with a null key.
            if (!key)
                break;
            const std::optional<QString> name = Utf8::decode(QByteArrayView(key));
            // The key is a copy that libplist allocated, so it is freed whether or not it decoded.
            free(key);
            std::optional<QVariant> item = name ? toVariant(value) : std::nullopt;
            if (!item) {
                sound = false;
                break;
            }
            map.insert(*name, std::move(*item));
        }
        free(iter);
        if (!sound)
            return std::nullopt;
        return map;
    }
    // Other node kinds become an invalid QVariant, which stays in its container rather than
    // failing the parse.
    default:
        return QVariant();
    }
}

plist_t fromVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every integer kind is stored as libplist's unsigned integer after a 64-bit signed
        // conversion.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - referenceEpochSeconds * 1000;
        // The offset is split into whole seconds and the leftover milliseconds, which are given as
        // microseconds.
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList()) {
            // Items that fromVariant cannot represent come back null and are left out, so the
            // array may be shorter than the list.
            if (plist_t node = fromVariant(item))
                plist_array_append_item(array, node);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (plist_t node = fromVariant(it.value()))
                plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

} // namespace

QVariant parse(const QByteArray &data)
{
    // Empty input is refused, and so is input beyond the 32-bit length that plist_from_memory
    // takes; PropertyListCheck must pass the bytes before libplist parses them.
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max() || !PropertyListCheck::isSound(data))
        return {};
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    // libplist leaves root null when it cannot parse the bytes.
    if (!root)
        return {};
    PlistPtr guard(root);
    return toVariant(root).value_or(QVariant());
}

std::optional<QVariantMap> parseDictionary(const QByteArray &data)
{
    const QVariant value = parse(data);
    // A valid top level that is not a dictionary, such as an array, also counts as absent.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QVariantMap> readDictionary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseDictionary(file.readAll());
}

QByteArray toXml(const QVariant &value)
{
    PlistPtr root(fromVariant(value));
    // A top-level value with no property-list kind gives an empty result.
    if (!root)
        return {};
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    const QByteArray result(xml, qsizetype(length));
    free(xml);
    return result;
}

QByteArray toBinary(const QVariant &value)
{
    PlistPtr root(fromVariant(value));
    if (!root)
        return {};
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    const QByteArray result(bin, qsizetype(length));
    free(bin);
    return result;
}

} // namespace Platform::PropertyList
