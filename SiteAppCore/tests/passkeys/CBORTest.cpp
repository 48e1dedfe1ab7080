/*
 * Tests the CBOR reader and writer used for passkeys. read accepts exactly one complete item of
 * the supported kinds (integers within qint64, byte and text strings, arrays, maps, booleans and
 * null) and refuses tags, floats, indefinite lengths, bad UTF-8 and truncation. readPrefix reads
 * one item from the front and reports how many bytes it used, and encoded writes the shortest
 * heads. Equality compares kind and payload, keeps map order and treats canonically equivalent
 * text as equal. Nesting is capped at sixteen levels.
 */
#include "SiteAppCore/passkeys/CBOR.h"

#include <gtest/gtest.h>

#include <limits>

using namespace SiteAppCore;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

CBOR integer(qint64 value)
{
    return CBOR::fromInt(value);
}

} // namespace

TEST(CBOR, ReadsTheStandardsExamples)
{
    // A head byte holds the major type in its top three bits and a count in its low five. Counts
    // up to 23 are the value itself; 24, 25, 26 and 27 announce a 1, 2, 4 or 8 byte argument, so
    // 19 03e8 reads as 1000. Negative integers store -1 minus the argument, so 0x20 is -1 and 39
    // 03e7 is -1000.
    const struct
    {
        const char *bytes;
        CBOR value;
    } cases[] = {
        {"00", integer(0)},
        {"17", integer(23)},
        {"1818", integer(24)},
        {"1805", integer(5)}, // a longer head than needed is still read
        {"1903e8", integer(1000)},
        {"1a000f4240", integer(1000000)},
        {"1b000000e8d4a51000", integer(1000000000000)},
        {"1b7fffffffffffffff", integer(std::numeric_limits<qint64>::max())},
        {"20", integer(-1)},
        {"3818", integer(-25)},
        {"3903e7", integer(-1000)},
        {"3b7ffffffffffffffe", integer(std::numeric_limits<qint64>::min() + 1)},
        {"40", CBOR::fromBytes({})},
        {"4401020304", CBOR::fromBytes(hex("01020304"))},
        {"60", CBOR::fromText({})},
        {"6449455446", CBOR::fromText(QStringLiteral("IETF"))},
        {"62c3bc", CBOR::fromText(QStringLiteral("\u00fc"))},
        {"63e6b0b4", CBOR::fromText(QStringLiteral("\u6c34"))},
        {"64f0908591", CBOR::fromText(QString::fromUtf8("\xf0\x90\x85\x91"))},
        {"63efbbbf", CBOR::fromText(QStringLiteral("\ufeff"))}, // a byte-order mark is text like any other
        {"80", CBOR::fromArray({})},
        {"83010203", CBOR::fromArray({integer(1), integer(2), integer(3)})},
        {"8301820203820405",
         CBOR::fromArray({integer(1), CBOR::fromArray({integer(2), integer(3)}),
                          CBOR::fromArray({integer(4), integer(5)})})},
        {"a0", CBOR::fromMap({})},
        {"a201020304", CBOR::fromMap({{integer(1), integer(2)}, {integer(3), integer(4)}})},
        {"a26161016162820203",
         CBOR::fromMap({{CBOR::fromText(QStringLiteral("a")), integer(1)},
                        {CBOR::fromText(QStringLiteral("b")), CBOR::fromArray({integer(2), integer(3)})}})},
        {"f4", CBOR::fromBool(false)},
        {"f5", CBOR::fromBool(true)},
        {"f6", CBOR::null()},
    };
    for (const auto &c : cases) {
        const std::optional<CBOR> read = CBOR::read(hex(c.bytes));
        ASSERT_TRUE(read.has_value()) << c.bytes;
        EXPECT_TRUE(*read == c.value) << c.bytes;
    }
}

TEST(CBOR, RefusesWhatItDoesNotRepresent)
{
    // Each entry must be refused as a whole input. An argument that does not fit qint64, a length
    // or count larger than the remaining bytes, or any byte left after one complete item all give
    // nothing.
    const char *const refused[] = {
        "",                   // nothing
        "3b7fffffffffffffff", // -2^63 is below the smallest value read
        "1b8000000000000000", // 2^63 does not fit
        "9f", "5f", "7f", "bf", // indefinite lengths
        "9fff", "5f4100ff",
        "c0", "c074323031332d30332d32315432303a30343a30305a", // tags
        "f7", "f0", "f818", "f90000", "fa47c35000", "fb3ff199999999999a", "ff",
        "1c", "1d", "1e", // reserved additional information
        "18", "1901", "1a000000", // argument cut short
        "830102",             // three elements announced, two bytes left
        "81",                 // an element missing
        "a201",               // pairs announced beyond the bytes
        "a101",               // a key without its value
        "62c328",             // not UTF-8
        "62c0af",             // overlong UTF-8
        "63eda080",           // a UTF-16 surrogate in UTF-8
        "61c2", "6261c2", "64e282ace2", // UTF-8 cut off at the end of a text
        "8261c200", "a161c201", // the same inside an array and as a map key
        "41",                 // a byte string without its byte
        "5b8000000000000000", // a length of 2^63
        "5affffffff00",       // a length far beyond the bytes
        "9bffffffffffffffff", // a count far beyond the bytes: nothing is allocated
        "0100",               // a byte after the item
    };
    for (const char *bytes : refused)
        EXPECT_FALSE(CBOR::read(hex(bytes)).has_value()) << bytes;
}

TEST(CBOR, NestsSixteenLevelsAndNoDeeper)
{
    // Fifteen 0x81 heads each open a one-element array around a final 0: fifteen arrays plus the
    // integer make sixteen levels. A sixteenth array makes seventeen and is refused.
    const QByteArray fifteen = QByteArray(15, char(0x81)) + '\0';
    const std::optional<CBOR> read = CBOR::read(fifteen);
    ASSERT_TRUE(read.has_value());
    CBOR expected = integer(0);
    for (int i = 0; i < 15; ++i)
        expected = CBOR::fromArray({expected});
    EXPECT_TRUE(*read == expected);
    EXPECT_FALSE(CBOR::read(QByteArray(16, char(0x81)) + '\0').has_value());
    // A depth far past the cap must also be refused.
    EXPECT_FALSE(CBOR::read(QByteArray(100000, char(0x81)) + '\0').has_value());
    // Sixteen one-pair maps nested through their keys, with the innermost pair 00 00 and fifteen
    // 00 values after it, go past the cap the same way arrays do.
    EXPECT_FALSE(CBOR::read(QByteArray(16, char(0xa1)) + QByteArray(17, '\0')).has_value());
}

TEST(CBOR, ReadsAPrefixAndSaysHowLongItWas)
{
    // readPrefix tolerates trailing bytes. 0x01 is one byte long, and the map a1 01 02 ends after
    // three bytes, before the 0xff bytes. A leading 0xff is not an item at all.
    const std::optional<CBOR::Prefix> prefix = CBOR::readPrefix(hex("0100"));
    ASSERT_TRUE(prefix.has_value());
    EXPECT_TRUE(prefix->value == integer(1));
    EXPECT_EQ(prefix->length, 1);
    const std::optional<CBOR::Prefix> map = CBOR::readPrefix(hex("a10102ffffff"));
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->length, 3);
    EXPECT_FALSE(CBOR::readPrefix(hex("ff01")).has_value());
}

TEST(CBOR, LooksUpTheFirstPairOfAKey)
{
    // The map a2 01 02 01 03 holds key 1 twice; both pairs are kept and lookup returns the first,
    // 2. A missing key, or indexing an array or an integer, gives no value.
    const CBOR map = *CBOR::read(hex("a201020103"));
    ASSERT_EQ(map.toMap()->size(), 2u);
    EXPECT_TRUE(map[integer(1)] == integer(2));
    EXPECT_FALSE(map[integer(2)].has_value());
    EXPECT_FALSE(map[CBOR::fromBool(true)].has_value());
    EXPECT_FALSE(CBOR::fromArray({integer(1), integer(2)})[integer(1)].has_value());
    EXPECT_FALSE(integer(1)[integer(1)].has_value());
}

TEST(CBOR, WritesShortestHeadsAtEachBoundary)
{
    // 0 to 23 fit in the head byte; up to 255 takes one extra byte, up to 65535 two, up to 2^32-1
    // four, and beyond that eight. Negatives count -1-n the same way, so -24 is 0x37 and -25 needs
    // 38 18. Maps are written in their given order, not sorted.
    const struct
    {
        CBOR value;
        const char *bytes;
    } cases[] = {
        {integer(0), "00"},
        {integer(23), "17"},
        {integer(24), "1818"},
        {integer(255), "18ff"},
        {integer(256), "190100"},
        {integer(65535), "19ffff"},
        {integer(65536), "1a00010000"},
        {integer(4294967295), "1affffffff"},
        {integer(4294967296), "1b0000000100000000"},
        {integer(-1), "20"},
        {integer(-24), "37"},
        {integer(-25), "3818"},
        {integer(-256), "38ff"},
        {integer(-257), "390100"},
        {integer(std::numeric_limits<qint64>::min()), "3b7fffffffffffffff"},
        {CBOR::fromBytes(QByteArray(300, 'a')), nullptr},
        {CBOR::fromText(QStringLiteral("\u00e9")), "62c3a9"},
        {CBOR::fromMap({{integer(1), CBOR::fromBool(true)}}), "a101f5"},
        {CBOR::fromMap({{integer(3), integer(4)}, {integer(1), integer(2)}}), "a203040102"},
        {CBOR::fromArray({CBOR::null(), CBOR::fromBool(false)}), "82f6f4"},
    };
    for (const auto &c : cases) {
        // The 300-byte string has no expected hex here; it is checked below by its head and size.
        if (c.bytes) {
            EXPECT_EQ(c.value.encoded().toHex(), QByteArray(c.bytes));
        }
    }
    const QByteArray longBytes = CBOR::fromBytes(QByteArray(300, 'a')).encoded();
    // 300 needs a two-byte argument, so the head is 0x59 then 0x012c, and the whole item is 3 +
    // 300 = 303 bytes.
    EXPECT_EQ(longBytes.left(3).toHex(), QByteArray("59012c"));
    EXPECT_EQ(longBytes.size(), 303);
}

TEST(CBOR, ReadsBackWhatItWrites)
{
    // A 70000-byte string needs a four-byte length. Together with negative, array, text and null
    // keys, it checks that writer and reader agree on every kind.
    const CBOR value = CBOR::fromMap({
        {CBOR::fromText(QStringLiteral("fmt")), CBOR::fromText(QStringLiteral("none"))},
        {integer(-3), CBOR::fromBytes(QByteArray(70000, '\x07'))},
        {CBOR::fromArray({}), CBOR::fromMap({{CBOR::null(), integer(-70000)}})},
    });
    const std::optional<CBOR> read = CBOR::read(value.encoded());
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == value);
}

TEST(CBOR, ComparesByCaseAndPayload)
{
    // Values of different kinds differ even with matching content, as with 0 and false or bytes
    // and text "a"; map order and array length are part of the value too.
    EXPECT_FALSE(integer(0) == CBOR::fromBool(false));
    EXPECT_FALSE(integer(1) == CBOR::fromBool(true));
    EXPECT_FALSE(CBOR::fromBytes("a") == CBOR::fromText(QStringLiteral("a")));
    EXPECT_FALSE(CBOR::fromMap({{integer(1), integer(2)}, {integer(3), integer(4)}})
                 == CBOR::fromMap({{integer(3), integer(4)}, {integer(1), integer(2)}}));
    EXPECT_FALSE(CBOR::fromArray({integer(1)}) == CBOR::fromArray({integer(1), integer(1)}));
    // Precomposed and decomposed forms are the same text.
    EXPECT_TRUE(CBOR::fromText(QStringLiteral("\u00e9")) == CBOR::fromText(QStringLiteral("e\u0301")));
    EXPECT_TRUE(CBOR::null() == CBOR::null());
}
