/*
 * Reads and writes the CBOR subset. Reader keeps a cursor into borrowed bytes, and item decodes
 * one value recursively, checking depth and every count against the bytes left before reserving.
 * read demands that the item use all bytes, and readPrefix reports how many it took. encodeInto
 * writes each head in its shortest form, recursing through arrays and maps. Equality compares
 * texts under Unicode NFC, so lookups by text key in operator[] follow the same rule.
 */
#include "SiteAppCore/passkeys/CBOR.h"

#include "Platform/Utf8.h"

namespace SiteAppCore {

namespace {

// 2^63, the first unsigned argument that no longer fits in qint64.
constexpr quint64 int64Limit = quint64(1) << 63;

class Reader
{
public:
    // Only a reference is kept, so the bytes must outlive the reader; read and readPrefix keep
    // both on their stack for one call.
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {}

    [[nodiscard]] qsizetype position() const { return m_position; }
    [[nodiscard]] qsizetype remaining() const { return m_bytes.size() - m_position; }

    std::optional<quint8> byte()
    {
        if (remaining() < 1)
            return std::nullopt;
        return quint8(m_bytes.at(m_position++));
    }

    // The next `count` bytes, or absent when fewer remain.
    std::optional<QByteArray> take(quint64 count)
    {
        if (count > quint64(remaining()))
            return std::nullopt;
        const QByteArray taken = m_bytes.mid(m_position, qsizetype(count));
        m_position += qsizetype(count);
        return taken;
    }

    // The argument that belongs to the low five bits of an initial byte.
    std::optional<quint64> argument(quint8 info)
    {
        if (info < 24)
            return info;
        if (info > 27)
            return std::nullopt; // reserved, or an indefinite length
        // Info 24 to 27 means 1, 2, 4 or 8 big-endian bytes follow: info 25 gives size 2, and
        // bytes 0x01 0xf4 give 500. Longer-than-needed heads are accepted, so 0x18 0x05 reads as
        // 5.
        const int size = 1 << (info - 24);
        // On too few bytes the cursor stays where it was.
        if (remaining() < size)
            return std::nullopt;
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(m_bytes.at(m_position++));
        return value;
    }

    std::optional<CBOR> item(int depth);

private:
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

std::optional<CBOR> Reader::item(int depth)
{
    // Checked before reading, so items at depths 0 through 15 are allowed and a sixteenth level of
    // nesting fails.
    if (depth > CBOR::maxDepth)
        return std::nullopt;
    const std::optional<quint8> initial = byte();
    if (!initial)
        return std::nullopt;
    // The top three bits give the major type and the low five the info: 0xa2 is a map (5) of two
    // pairs.
    const int major = *initial >> 5;
    const quint8 info = *initial & 0x1f;
    // Major 7 is decided before any argument because its info is no length: 0xf4, 0xf5 and 0xf6
    // are the only bytes accepted, and floats and other simple values fail.
    if (major == 7) {
        switch (info) {
        case 20: return CBOR::fromBool(false);
        case 21: return CBOR::fromBool(true);
        case 22: return CBOR::null();
        default: return std::nullopt;
        }
    }
    const std::optional<quint64> argument = this->argument(info);
    if (!argument)
        return std::nullopt;
    switch (major) {
    case 0:
        if (*argument >= int64Limit)
            return std::nullopt;
        return CBOR::fromInt(qint64(*argument));
    case 1:
        // -1 - argument must stay above the smallest 64-bit integer.
        if (*argument > int64Limit - 2)
            return std::nullopt;
        return CBOR::fromInt(-1 - qint64(*argument));
    case 2:
    case 3: {
        // The cap keeps the cast inside take in range, and take then refuses lengths beyond the
        // bytes left.
        if (*argument >= int64Limit)
            return std::nullopt;
        const std::optional<QByteArray> bytes = take(*argument);
        if (!bytes)
            return std::nullopt;
        if (major == 2)
            return CBOR::fromBytes(*bytes);
        // A payload that Platform::Utf8::decode refuses fails the whole item.
        std::optional<QString> text = Platform::Utf8::decode(*bytes);
        if (!text)
            return std::nullopt;
        return CBOR::fromText(std::move(*text));
    }
    case 4: {
        // Every element takes a byte, so the count is bounded before anything is kept.
        if (*argument > quint64(remaining()))
            return std::nullopt;
        CBOR::Array array;
        array.reserve(size_t(*argument));
        for (quint64 i = 0; i < *argument; ++i) {
            std::optional<CBOR> element = item(depth + 1);
            if (!element)
                return std::nullopt;
            array.push_back(std::move(*element));
        }
        return CBOR::fromArray(std::move(array));
    }
    case 5: {
        // One byte per pair is a looser bound than a pair needs, but it still caps the reserve by
        // the input size.
        if (*argument > quint64(remaining()))
            return std::nullopt;
        CBOR::Map map;
        map.reserve(size_t(*argument));
        for (quint64 i = 0; i < *argument; ++i) {
            std::optional<CBOR> key = item(depth + 1);
            if (!key)
                return std::nullopt;
            std::optional<CBOR> value = item(depth + 1);
            if (!value)
                return std::nullopt;
            // Repeated keys are kept in order; operator[] finds the first.
            map.emplace_back(std::move(*key), std::move(*value));
        }
        return CBOR::fromMap(std::move(map));
    }
    default:
        // Only major 6, tags, reaches here.
        return std::nullopt; // tags
    }
}

} // namespace

std::optional<qint64> CBOR::toInt() const
{
    if (const qint64 *value = std::get_if<qint64>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<bool> CBOR::toBool() const
{
    if (const bool *value = std::get_if<bool>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<CBOR> CBOR::read(const QByteArray &bytes)
{
    Reader reader(bytes);
    std::optional<CBOR> value = reader.item(0);
    // Trailing bytes fail here, unlike readPrefix: 0x01 0xff reads nothing, yet readPrefix gives 1
    // with length 1.
    if (!value || reader.remaining() != 0)
        return std::nullopt;
    return value;
}

std::optional<CBOR::Prefix> CBOR::readPrefix(const QByteArray &bytes)
{
    Reader reader(bytes);
    std::optional<CBOR> value = reader.item(0);
    if (!value)
        return std::nullopt;
    return Prefix{std::move(*value), reader.position()};
}

std::optional<CBOR> CBOR::operator[](const CBOR &key) const
{
    const Map *map = toMap();
    if (!map)
        return std::nullopt;
    // A linear search with operator==, so a text key matches under NFC.
    for (const Pair &pair : *map) {
        if (pair.first == key)
            return pair.second;
    }
    return std::nullopt;
}

QByteArray CBOR::encodeHead(int majorType, quint64 argument)
{
    const char initial = char(majorType << 5);
    QByteArray head;
    int size = 0;
    // Small arguments sit in the initial byte: 10 encodes as 0x0a, while 500 takes 0x19 0x01 0xf4.
    if (argument <= 23) {
        head.append(char(initial | char(argument)));
        return head;
    }
    if (argument <= 0xff) {
        head.append(char(initial | 24));
        size = 1;
    } else if (argument <= 0xffff) {
        head.append(char(initial | 25));
        size = 2;
    } else if (argument <= 0xffffffffu) {
        head.append(char(initial | 26));
        size = 4;
    } else {
        head.append(char(initial | 27));
        size = 8;
    }
    // Writes the argument big-endian, highest byte first.
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        head.append(char((argument >> shift) & 0xff));
    return head;
}

void CBOR::encodeInto(QByteArray &out) const
{
    // For -500, ~v is 499, giving 0x39 0x01 0xf3.
    if (const qint64 *value = std::get_if<qint64>(&m_value)) {
        // ~v is -1 - v without overflow, also for the smallest 64-bit integer.
        out += *value >= 0 ? encodeHead(0, quint64(*value)) : encodeHead(1, quint64(~*value));
    } else if (const QByteArray *bytes = toBytes()) {
        out += encodeHead(2, quint64(bytes->size()));
        out += *bytes;
    } else if (const QString *text = toText()) {
        const QByteArray utf8 = text->toUtf8();
        out += encodeHead(3, quint64(utf8.size()));
        out += utf8;
    } else if (const Array *array = toArray()) {
        out += encodeHead(4, array->size());
        for (const CBOR &element : *array)
            element.encodeInto(out);
    } else if (const Map *map = toMap()) {
        out += encodeHead(5, map->size());
        for (const Pair &pair : *map) {
            pair.first.encodeInto(out);
            pair.second.encodeInto(out);
        }
    } else if (const std::optional<bool> flag = toBool()) {
        out += char(*flag ? 0xf5 : 0xf4);
    } else {
        out += char(0xf6);
    }
}

QByteArray CBOR::encoded() const
{
    QByteArray out;
    encodeInto(out);
    return out;
}

bool CBOR::operator==(const CBOR &other) const
{
    // Different alternatives never compare equal, so the integer 1 is not true.
    if (m_value.index() != other.m_value.index())
        return false;
    if (const QString *text = toText()) {
        // Equal indices mean the other value also holds text, so this pointer is not null.
        const QString &otherText = *other.toText();
        // The exact compare is tried first; otherwise a precomposed "é" equals "e" followed by a
        // combining acute once both are in NFC.
        return *text == otherText
            || text->normalized(QString::NormalizationForm_C)
                   == otherText.normalized(QString::NormalizationForm_C);
    }
    // Vector equality calls this operator on each element, so nested texts also compare under NFC.
    if (const Array *array = toArray())
        return *array == *other.toArray();
    if (const Map *map = toMap())
        return *map == *other.toMap();
    // Integers, bytes, booleans and Null compare by the variant's own equality.
    return m_value == other.m_value;
}

} // namespace SiteAppCore
