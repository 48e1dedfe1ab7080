/*
 * Checks the property list reader and writers. Every value kind survives both the XML and the
 * binary form, and input that is not a dictionary is refused. Damaged or hostile lists turn into
 * an invalid value instead of stopping the process. Binary lists are built by hand with
 * binaryList, arrayOf and nestedBinary, so nesting depth, shared references and cycles can be set
 * exactly.
 */
#include "Platform/PropertyList.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Platform;

TEST(PropertyList, XmlAndBinaryRoundTripEveryKind)
{
    const QVariantMap source{
        {QStringLiteral("text"), QStringLiteral("Grüße")},
        {QStringLiteral("number"), qint64(42)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("flag"), true},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDateTime(QDate(2024, 2, 29), QTime(12, 30, 5), Qt::UTC)},
        {QStringLiteral("list"), QVariantList{QStringLiteral("a"), qint64(1)}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
    };
    // Each form is parsed back and must equal the source map, including the UTC date and the raw
    // bytes with their zero byte.
    for (const QByteArray &data : {PropertyList::toXml(source), PropertyList::toBinary(source)}) {
        const auto back = PropertyList::parseDictionary(data);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, source);
    }
}

TEST(PropertyList, RejectsWhatIsNoDictionary)
{
    EXPECT_FALSE(PropertyList::parseDictionary(QByteArray()).has_value());
    EXPECT_FALSE(PropertyList::parseDictionary("not a plist").has_value());
    EXPECT_FALSE(PropertyList::parseDictionary(PropertyList::toXml(QVariantList{1, 2})).has_value());
    EXPECT_FALSE(PropertyList::readDictionary(QStringLiteral("/nonexistent/Info.plist")).has_value());
}

namespace {

// A binary list from encoded objects; object 0 is the top. Offsets take four
// bytes and references two.
QByteArray binaryList(const QList<QByteArray> &objects)
{
    // The bplist00 header comes first, so object 0 starts at offset 8. For one six-byte object,
    // the offset table starts at 14 and the whole list is 14 + 4 + 32 = 50 bytes.
    QByteArray out("bplist00");
    QList<quint32> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint32(out.size()));
        out += object;
    }
    const quint64 table = quint64(out.size());
    auto bigEndian = [&out](quint64 value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            out += char((value >> shift) & 0xff);
    };
    for (quint32 offset : offsets)
        bigEndian(offset, 4);
    // The 32-byte trailer holds six unused bytes, the offset size, the reference size, and then
    // the object count, the top object and the start of the offset table, each as eight big-endian
    // bytes.
    out += QByteArray(6, '\0');
    out += char(4);
    out += char(2);
    bigEndian(quint64(objects.size()), 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return out;
}

// An array whose items are the given object indexes.
QByteArray arrayOf(const QList<quint16> &items)
{
    // The item count goes in the low four bits of the marker byte, which suits the arrays of at
    // most two items built here.
    QByteArray out(1, char(0xA0 | items.size()));
    for (quint16 item : items) {
        out += char(item >> 8);
        out += char(item & 0xff);
    }
    return out;
}

// Arrays nested `depth` deep; `fanOut` references from each to the next.
QByteArray nestedBinary(int depth, int fanOut)
{
    QList<QByteArray> objects;
    // depth - 1 arrays each point at the next object, and an empty array ends the chain, so there
    // are depth objects. Two-byte references reach index 65535, so 50,000 fits. With fanOut 2 each
    // level doubles: nestedBinary(40, 2) has 40 objects but expands to 2 + 4 + … + 2^39 items,
    // close to 2^40.
    for (int i = 0; i + 1 < depth; ++i)
        objects.append(arrayOf(QList<quint16>(fanOut, quint16(i + 1))));
    objects.append(arrayOf({}));
    return binaryList(objects);
}

QByteArray nestedXml(int depth)
{
    // nestedXml(2) gives <array><array></array></array>.
    return QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth);
}

} // namespace

TEST(PropertyList, RefusesDamagedListsInsteadOfStopping)
{
    // These ten bytes are cut below into three objects of 3, 5 and 2 bytes.
    const QByteArray nulKey("\xD1\x01\x02" "\x62\x00\x61\x00\x00" "\x51x", 10);
    const QByteArray nulString("\x55" "ab\0cd", 6);
    // Lengths are given wherever the data holds a zero byte, because the char* constructor would
    // stop there and the NUL would never reach the parser.
    const struct
    {
        const char *name;
        QByteArray data;
    } rows[] = {
        {"XML string holding NUL", QByteArray("<string>\0</string>", 18)},
        {"XML key holding NUL", QByteArray("<dict><key>a\0</key><string>x</string></dict>", 45)},
        {"binary UTF-16 key holding NUL", binaryList({nulKey.left(3), nulKey.mid(3, 5), nulKey.mid(8)})},
        {"binary ASCII string holding NUL", binaryList({nulString})},
        {"XML nested 50,000 deep", nestedXml(50000)},
        {"binary nested 50,000 deep", nestedBinary(50000, 1)},
        {"binary sharing that expands to 2^40 items", nestedBinary(40, 2)},
        {"binary referring to itself", binaryList({arrayOf({0})})},
    };
    // parse() reports each refusal as an invalid QVariant; getting through every row means none of
    // them stopped the test process.
    for (const auto &row : rows)
        EXPECT_FALSE(PropertyList::parse(row.data).isValid()) << row.name;
}

TEST(PropertyList, RefusesTextThatIsNotUtf8)
{
    const struct
    {
        const char *name;
        QByteArray data;
    } rows[] = {
        {"XML string that is not UTF-8", QByteArray("<string>a\xff</string>")},
        {"XML string whose UTF-8 is cut off", QByteArray("<array><string>a\xc3</string></array>")},
        {"XML string holding a surrogate", QByteArray("<string>\xed\xa0\x80</string>")},
        {"XML key whose UTF-8 is cut off", QByteArray("<dict><key>k\xe2\x82</key><string>x</string></dict>")},
        {"binary ASCII string holding UTF-8 cut off", binaryList({QByteArray("\x52" "a\xc3")})},
    };
    // Each row holds bytes that UTF-8 forbids: a byte that never occurs, a sequence cut off before
    // its end, or an encoded surrogate.
    for (const auto &row : rows)
        EXPECT_FALSE(PropertyList::parse(row.data).isValid()) << row.name;
    // Text is read as it stands, a leading U+FEFF included.
    EXPECT_EQ(PropertyList::parse("<string>\xef\xbb\xbf\xe2\x82\xac</string>"), QStringLiteral("\ufeff\u20ac"));
}

TEST(PropertyList, ReadsListsNestedAsRealOnesAre)
{
    // A hundred levels of nesting, in either form, must still be read.
    EXPECT_TRUE(PropertyList::parse(nestedXml(100)).isValid());
    EXPECT_TRUE(PropertyList::parse(nestedBinary(100, 1)).isValid());
    // Shared items are fine while they stay small.
    const QVariant shared = PropertyList::parse(nestedBinary(4, 2));
    EXPECT_EQ(shared.toList().size(), 2);
    const QVariant text = PropertyList::parse(binaryList({QByteArray("\x55" "abcde")}));
    EXPECT_EQ(text, QStringLiteral("abcde"));
}
