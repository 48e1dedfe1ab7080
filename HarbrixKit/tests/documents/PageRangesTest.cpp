/*
 * Checks PageRanges, which reads a typed page selection into 1-based inclusive ranges or throws a
 * Failure carrying a PageRangeError. It also covers everyPage and label, the PDFOptions raw names
 * and JSON coding, and the Verdict size test. read folds the thrown error into a variant, so every
 * case, good or bad, is one equality check.
 */
#include "HarbrixKit/documents/PDFOptions.h"
#include "HarbrixKit/documents/PageRanges.h"
#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/utilities/Failure.h"

#include <gtest/gtest.h>

#include <variant>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

using Outcome = std::variant<QList<PageRange>, PageRangeError>;

// Only Failure<PageRangeError> is caught; any other exception fails the test.
Outcome read(const QString &text, qint64 pageCount)
{
    try {
        return PageRanges::parse(text, pageCount);
    } catch (const Failure<PageRangeError> &failure) {
        return failure.error();
    }
}

struct Case
{
    QString text;
    qint64 count;
    Outcome outcome;
};

// Giving the list its own type picks the range alternative of Outcome when a case is
// brace-initialised.
QList<PageRange> ranges(std::initializer_list<PageRange> list)
{
    return list;
}

} // namespace

TEST(PageRanges, ReadsSelectionsOrSaysWhyNot)
{
    // Ranges come back in typed order with repeats kept, and an open end stops at the count. En
    // and em dashes act as the dash, empty items are skipped and one leading plus is allowed.
    // Spaces, tabs and no-break spaces around numbers are dropped, but a newline, a combining mark
    // or a non-ASCII digit is unreadable. Unreadable reports the trimmed item, the first bad item
    // decides, and a range end past the count is reported before a backwards range.
    const Case cases[] = {
        {u"1-3, 7, 10-"_s, 10, ranges({{1, 3}, {7, 7}, {10, 10}})},
        {u"3-"_s, 10, ranges({{3, 10}})},
        {u"5-5"_s, 10, ranges({{5, 5}})},
        {u"2,2,1-3"_s, 10, ranges({{2, 2}, {2, 2}, {1, 3}})},
        {u"2\u20134"_s, 10, ranges({{2, 4}})},
        {u"2\u20144"_s, 10, ranges({{2, 4}})},
        {u"1,,2"_s, 10, ranges({{1, 1}, {2, 2}})},
        {u"+3"_s, 10, ranges({{3, 3}})},
        {u" 3 - 5 "_s, 10, ranges({{3, 5}})},
        {u"\t3-\u00a05"_s, 10, ranges({{3, 5}})},
        {u""_s, 10, PageRangeError::empty()},
        {u"   "_s, 10, PageRangeError::empty()},
        {u","_s, 10, PageRangeError::empty()},
        {u", ,"_s, 10, PageRangeError::empty()},
        {u"+"_s, 10, PageRangeError::unreadable(u"+"_s)},
        {u"x"_s, 10, PageRangeError::unreadable(u"x"_s)},
        {u"-3"_s, 10, PageRangeError::unreadable(u"-3"_s)},
        {u"1-2-3"_s, 10, PageRangeError::unreadable(u"1-2-3"_s)},
        {u"2\n"_s, 10, PageRangeError::unreadable(u"2\n"_s)},
        {u"1 2"_s, 10, PageRangeError::unreadable(u"1 2"_s)},
        {u"++2"_s, 10, PageRangeError::unreadable(u"++2"_s)},
        {u"3\u0301"_s, 10, PageRangeError::unreadable(u"3\u0301"_s)},
        {u"\u0663"_s, 10, PageRangeError::unreadable(u"\u0663"_s)},
        {u" 2 - x "_s, 10, PageRangeError::unreadable(u"2 - x"_s)},
        {u"0"_s, 10, PageRangeError::outOfRange(0, 10)},
        {u"11"_s, 10, PageRangeError::outOfRange(11, 10)},
        {u"4-11"_s, 10, PageRangeError::outOfRange(11, 10)},
        {u"5-3"_s, 10, PageRangeError::backwards(5, 3)},
        {u"12-3"_s, 10, PageRangeError::outOfRange(12, 10)},
        {u"1"_s, 0, PageRangeError::outOfRange(1, 0)},
        {u"1-"_s, 0, PageRangeError::outOfRange(1, 0)},
        {u"9223372036854775807"_s, 10, PageRangeError::outOfRange(9223372036854775807, 10)},
        {u"9223372036854775808"_s, 10, PageRangeError::unreadable(u"9223372036854775808"_s)},
        {u"1-99999999999999999999"_s, 10, PageRangeError::unreadable(u"1-99999999999999999999"_s)},
        {u"1-3, x, 0"_s, 10, PageRangeError::unreadable(u"x"_s)},
        {u"0, x"_s, 10, PageRangeError::outOfRange(0, 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.text, c.count), c.outcome) << c.text.toStdString();
}

TEST(PageRanges, EveryPageAndLabels)
{
    // A count of zero or below gives no ranges; otherwise there is one single-page range per page.
    EXPECT_TRUE(PageRanges::everyPage(0).isEmpty());
    EXPECT_TRUE(PageRanges::everyPage(-1).isEmpty());
    EXPECT_EQ(PageRanges::everyPage(3), ranges({{1, 1}, {2, 2}, {3, 3}}));
    // A one-page range is labelled by its number alone.
    EXPECT_EQ(PageRanges::label({4, 4}), u"4"_s);
    EXPECT_EQ(PageRanges::label({2, 9}), u"2-9"_s);
}

TEST(PDFOptions, RawValuesAndVerdict)
{
    EXPECT_EQ(PDFOptions::allCompressions(), (QList{PDFCompression::balanced, PDFCompression::smallest}));
    EXPECT_EQ(PDFOptions::allSplitModes(), (QList{SplitMode::everyPage, SplitMode::ranges}));
    EXPECT_EQ(PDFOptions::rawValue(PDFCompression::smallest), u"smallest"_s);
    EXPECT_EQ(PDFOptions::rawValue(SplitMode::everyPage), u"everyPage"_s);
    EXPECT_EQ(PDFOptions::compressionFromRaw(u"balanced"), PDFCompression::balanced);
    // Raw names are case-sensitive.
    EXPECT_EQ(PDFOptions::compressionFromRaw(u"Balanced"), std::nullopt);
    EXPECT_EQ(PDFOptions::splitModeFromRaw(u"ranges"), SplitMode::ranges);
    EXPECT_EQ(PDFOptions::splitModeFromRaw(u"everypage"), std::nullopt);

    EXPECT_EQ(PDFOptions::decodeSplitMode(PDFOptions::encode(SplitMode::ranges)), SplitMode::ranges);
    EXPECT_EQ(PDFOptions::encode(PDFCompression::balanced), QJsonValue(u"balanced"_s));
    // Decoding refuses unknown names and values that are not strings.
    EXPECT_THROW((void)PDFOptions::decodeCompression(QJsonValue(u"tiny"_s)), JSONDecodeError);
    EXPECT_THROW((void)PDFOptions::decodeSplitMode(QJsonValue(1)), JSONDecodeError);

    // Keeping the compressed output needs the second size to be strictly below the first.
    EXPECT_TRUE(Verdict::keepCompressed(100, 99));
    EXPECT_FALSE(Verdict::keepCompressed(100, 100));
    EXPECT_FALSE(Verdict::keepCompressed(100, 101));
}
