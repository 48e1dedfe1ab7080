/*
 * Screens property-list bytes before a parser builds them, routing "bplist00" data to
 * binaryIsSound and everything else to xmlIsSound. The XML check only scans tags to bound nesting.
 * The binary check reads the trailer and object table through BinaryList, refuses text objects
 * that hold a NUL, then walks the reference graph to refuse cycles, nesting beyond maxDepth and
 * trees that expand to more items than the input has bytes.
 */
#include "Platform/PropertyListCheck.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <vector>

namespace Platform::PropertyListCheck {

namespace {

// XML forbids U+0000 anyway; depth counts the open <array> and <dict> tags.
bool xmlIsSound(const QByteArray &data)
{
    if (data.contains('\0'))
        return false;
    int depth = 0;
    // Only tag names beginning with "array" or "dict" count, and all others are skipped;
    // "<dict><array/></dict>" reaches depth 1 and ends at 0.
    for (qsizetype at = data.indexOf('<'); at >= 0; at = data.indexOf('<', at + 1)) {
        const bool closing = data.size() > at + 1 && data[at + 1] == '/';
        const qsizetype nameAt = at + (closing ? 2 : 1);
        if (nameAt >= data.size())
            break;
        const QByteArrayView name = QByteArrayView(data).sliced(nameAt);
        if (!name.startsWith("array") && !name.startsWith("dict"))
            continue;
        if (closing) {
            --depth;
            continue;
        }
        // A tag whose closing > follows a slash, like <array/>, opens nothing.
        const qsizetype end = data.indexOf('>', at);
        if (end > 0 && data[end - 1] == '/')
            continue;
        if (++depth > maxDepth)
            return false;
    }
    return true;
}

// The object table of a binary list ("bplist00"), read without building it.
class BinaryList
{
public:
    struct Object
    {
        int kind = 0;        // the marker's high nibble
        quint64 count = 0;   // items, bytes or UTF-16 units
        qsizetype start = 0; // first byte after the marker and count
    };

    explicit BinaryList(const QByteArray &data)
        : m_data(data)
    {
        // The trailer is the last 32 bytes; with fewer than 40 bytes there is no room for the
        // 8-byte header as well, m_count stays 0 and the list is refused.
        const qsizetype trailer = data.size() - 32;
        if (trailer < 8)
            return;
        // Trailer bytes 6 and 7 give the offset and reference widths; bytes 8, 16 and 24 start the
        // big-endian object count, top index and offset-table position.
        m_offsetSize = quint8(data[trailer + 6]);
        m_refSize = quint8(data[trailer + 7]);
        const auto count = number(trailer + 8, 8);
        const auto top = number(trailer + 16, 8);
        const auto table = number(trailer + 24, 8);
        // The table must fit before the trailer: with the trailer at 100, the table at 60 and
        // 2-byte offsets, at most 20 objects pass. Any failure leaves m_count at 0.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || !count || !top || !table
            || *count == 0 || *top >= *count || *table > quint64(trailer)
            || *count > (quint64(trailer) - *table) / m_offsetSize)
            return;
        m_count = *count;
        m_top = *top;
        m_table = qsizetype(*table);
    }

    quint64 count() const { return m_count; }
    quint64 top() const { return m_top; }

    std::optional<Object> object(quint64 index) const
    {
        const auto offset = number(m_table + qsizetype(index) * m_offsetSize, m_offsetSize);
        if (!offset || *offset >= quint64(m_data.size()))
            return std::nullopt;
        const auto at = qsizetype(*offset);
        const quint8 marker = quint8(m_data[at]);
        // The marker's low nibble is the count; 0x0f for a counted kind means the real count
        // follows as an integer object.
        Object object{marker >> 4, quint64(marker & 0x0f), at + 1};
        if (object.count == 0x0f && hasCount(object.kind)) {
            if (at + 1 >= m_data.size() || (quint8(m_data[at + 1]) >> 4) != 0x1)
                return std::nullopt;
            // Example: 0x5F followed by 0x11 and the bytes 01 00 gives a 2-byte width, a count of
            // 256 and a start 4 bytes after the marker; widths above 8 are refused.
            const int size = 1 << (quint8(m_data[at + 1]) & 0x0f);
            const auto count = size <= 8 ? number(at + 2, size) : std::nullopt;
            if (!count)
                return std::nullopt;
            object.count = *count;
            object.start = at + 2 + size;
        }
        return object;
    }

    // The reference at position `item` of a container, when it names an object.
    std::optional<quint64> reference(const Object &container, quint64 item) const
    {
        const auto index = number(container.start + qsizetype(item) * m_refSize, m_refSize);
        if (!index || *index >= m_count)
            return std::nullopt;
        return index;
    }

    // Kinds 0xA, 0xC and 0xD are array, set and dictionary.
    static bool isContainer(int kind) { return kind == 0xA || kind == 0xC || kind == 0xD; }

    static quint64 references(const Object &object)
    {
        // A dictionary holds a key reference and a value reference per entry, so twice its count.
        return object.kind == 0xD ? object.count * 2 : isContainer(object.kind) ? object.count : 0;
    }

    bool textHoldsNul(const Object &object) const
    {
        // Kind 0x5 is one-byte text and 0x6 is two-byte UTF-16 text; a zero unit in either refuses
        // the list, as the XML check refuses NUL.
        const int unit = object.kind == 0x5 ? 1 : object.kind == 0x6 ? 2 : 0;
        if (unit == 0)
            return false;
        if (object.count > quint64(m_data.size() - object.start) / unit)
            return true; // cut short: libplist refuses it too
        for (quint64 i = 0; i < object.count; ++i) {
            const qsizetype at = object.start + qsizetype(i) * unit;
            if (m_data[at] == 0 && (unit == 1 || m_data[at + 1] == 0))
                return true;
        }
        return false;
    }

private:
    static bool hasCount(int kind) { return kind == 0x4 || kind == 0x5 || kind == 0x6 || isContainer(kind); }

    std::optional<quint64> number(qsizetype at, int size) const
    {
        // Refuses reads past the data; bytes combine big-endian.
        if (at < 0 || size > m_data.size() || at > m_data.size() - size)
            return std::nullopt;
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(m_data[at + i]);
        return value;
    }

    const QByteArray &m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    qsizetype m_table = 0;
};

bool binaryIsSound(const QByteArray &data)
{
    const BinaryList list(data);
    if (list.count() == 0)
        return false;
    // Every table entry must resolve here, so the later dereferences of object() cannot meet an
    // absent value.
    for (quint64 i = 0; i < list.count(); ++i) {
        const auto object = list.object(i);
        if (!object || list.textHoldsNul(*object))
            return false;
    }

    // Walks the tree from the top without recursion, keeping each finished
    // object's height and the items it expands to; an object met again while
    // open is a cycle.
    enum class State : quint8 { New, Open, Done };
    // items and heights keep each finished object's expanded item count and nesting height, which
    // are read again whenever it is referenced anew.
    std::vector<State> state(list.count(), State::New);
    std::vector<quint64> items(list.count(), 1);
    std::vector<int> heights(list.count(), 0);
    struct Frame
    {
        quint64 index;
        BinaryList::Object object;
        quint64 next = 0;
        quint64 items = 1;
        int height = 1;
    };
    // Expansion is capped at one item per input byte, since each reference to a shared object is
    // expanded separately: an array listing the same 10-item array ten times counts 1 + 10 × 11 =
    // 111.
    const quint64 budget = quint64(data.size());
    std::vector<Frame> path{{list.top(), *list.object(list.top())}};
    state[list.top()] = State::Open;
    while (!path.empty()) {
        Frame &frame = path.back();
        if (frame.next == BinaryList::references(frame.object)) {
            items[frame.index] = frame.items;
            heights[frame.index] = frame.height;
            state[frame.index] = State::Done;
            const Frame done = frame;
            path.pop_back();
            if (path.empty())
                break;
            path.back().height = std::max(path.back().height, done.height + 1);
            if ((path.back().items += done.items) > budget)
                return false;
            continue;
        }
        const auto child = list.reference(frame.object, frame.next++);
        // A reference to an object still open on the path is a cycle.
        if (!child || state[*child] == State::Open)
            return false;
        if (state[*child] == State::Done) {
            frame.height = std::max(frame.height, heights[*child] + 1);
            // A finished object reached again adds its stored totals, and its height is checked
            // against the current path, so sharing cannot hide depth.
            if ((frame.items += items[*child]) > budget || path.size() + heights[*child] > std::size_t(maxDepth))
                return false;
            continue;
        }
        const BinaryList::Object object = *list.object(*child);
        if (!BinaryList::isContainer(object.kind)) {
            state[*child] = State::Done;
            if (++frame.items > budget)
                return false;
            continue;
        }
        // Opening another container here would exceed maxDepth.
        if (path.size() >= std::size_t(maxDepth))
            return false;
        state[*child] = State::Open;
        path.push_back({*child, object});
    }
    return true;
}

} // namespace

bool isSound(const QByteArray &data)
{
    return data.startsWith("bplist00") ? binaryIsSound(data) : xmlIsSound(data);
}

} // namespace Platform::PropertyListCheck
