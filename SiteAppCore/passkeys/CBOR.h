#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace SiteAppCore {

// The part of CBOR that passkey registrations use: integers, byte and text
// strings, arrays, maps, false, true and null. No tags, floats or
// indefinite lengths; reading refuses them rather than guessing.
class CBOR
{
public:
    struct Null
    {
        bool operator==(const Null &) const = default;
    };
    using Array = std::vector<CBOR>;
    using Pair = std::pair<CBOR, CBOR>;
    using Map = std::vector<Pair>; // in the order read or given; keys may repeat

    // Items nest at most this deep: the outermost item is at depth 0.
    static constexpr int maxDepth = 15;

    CBOR()
        : m_value(Null{})
    {}

    [[nodiscard]] static CBOR fromInt(qint64 value) { return CBOR(value); }
    [[nodiscard]] static CBOR fromBytes(QByteArray value) { return CBOR(std::move(value)); }
    [[nodiscard]] static CBOR fromText(QString value) { return CBOR(std::move(value)); }
    [[nodiscard]] static CBOR fromArray(Array value) { return CBOR(std::move(value)); }
    [[nodiscard]] static CBOR fromMap(Map value) { return CBOR(std::move(value)); }
    [[nodiscard]] static CBOR fromBool(bool value) { return CBOR(value); }
    [[nodiscard]] static CBOR null() { return CBOR(); }

    [[nodiscard]] std::optional<qint64> toInt() const;
    [[nodiscard]] const QByteArray *toBytes() const { return std::get_if<QByteArray>(&m_value); }
    [[nodiscard]] const QString *toText() const { return std::get_if<QString>(&m_value); }
    [[nodiscard]] const Array *toArray() const { return std::get_if<Array>(&m_value); }
    [[nodiscard]] const Map *toMap() const { return std::get_if<Map>(&m_value); }
    [[nodiscard]] std::optional<bool> toBool() const;
    [[nodiscard]] bool isNull() const { return std::holds_alternative<Null>(m_value); }

    // The one item the bytes hold, with nothing after it.
    [[nodiscard]] static std::optional<CBOR> read(const QByteArray &bytes);

    struct Prefix;
    // The item at the front of the bytes; later bytes are left alone.
    [[nodiscard]] static std::optional<Prefix> readPrefix(const QByteArray &bytes);

    // The value of the first pair whose key equals `key`; absent when there is
    // none or this is not a map.
    [[nodiscard]] std::optional<CBOR> operator[](const CBOR &key) const;

    // The bytes of this value, every head in its shortest form; map pairs in
    // their stored order.
    [[nodiscard]] QByteArray encoded() const;
    [[nodiscard]] static QByteArray encodeHead(int majorType, quint64 argument);

    // Same case and equal payloads; texts compare as canonically equivalent
    // Unicode, maps pair by pair in order.
    bool operator==(const CBOR &other) const;

private:
    using Value = std::variant<qint64, QByteArray, QString, Array, Map, bool, Null>;

    template<typename T>
    explicit CBOR(T value)
        : m_value(std::move(value))
    {}

    void encodeInto(QByteArray &out) const;

    Value m_value;
};

struct CBOR::Prefix
{
    CBOR value;
    qsizetype length = 0; // bytes the item took
};

} // namespace SiteAppCore
