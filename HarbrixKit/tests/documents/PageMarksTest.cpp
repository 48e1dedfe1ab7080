/*
 * Checks PageMark, a mark placed on pages with one content case (text, Bates number, line numbers
 * or picture) plus a role, a slot and styling fields. It also checks the PageMarks helpers that
 * resolve a mark's page selection, fill its tokens, build Bates and line numbers and place it on
 * the page. The JSON tests start from a valid encoding, change one key at a time and expect either
 * a decode or a JSONDecodeError. The helper tests are table-driven and print the failing input
 * beside each expectation.
 */
#include "HarbrixKit/documents/PageMarks.h"
#include "HarbrixKit/store/JSONDecodeError.h"
#include "HarbrixKit/store/JSONValue.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <limits>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

using Slot = PageMark::Slot;
using Role = PageMark::Role;

// Turns a decode into its exact error text, or "decoded" when fromJson returns; only
// JSONDecodeError is caught, so any other exception still fails the test.
std::string decodeError(const QJsonObject &json)
{
    try {
        (void)PageMark::fromJson(json);
    } catch (const JSONDecodeError &error) {
        return error.message().toStdString();
    }
    return "decoded";
}

// Every field but pages stays fixed, so PageMarks::pages sees only the selection under test.
PageMark onPages(const QString &pages)
{
    PageMark mark(PageMark::Text{u"Draft"_s}, Role::header, Slot::topLeft);
    mark.pages = pages;
    return mark;
}

} // namespace

TEST(PageMark, DefaultsPresetsAndJSON)
{
    // These defaults hold for any content; an empty pages selection means every page, as the
    // selection tests show.
    const PageMark plain(PageMark::Text{u"{page} of {pages}"_s}, Role::footer, Slot::bottomCenter);
    EXPECT_EQ(plain.size, 10);
    EXPECT_EQ(plain.color, 0x333333u);
    EXPECT_EQ(plain.opacity, 1);
    EXPECT_EQ(plain.angle, 0);
    EXPECT_FALSE(plain.behind);
    EXPECT_EQ(plain.margin, 36);
    EXPECT_EQ(plain.pages, u""_s);

    // The preset differs from a plain constructor call only in the role and slot it passes; all
    // styling stays at the defaults.
    const PageMark numbers = PageMark::pageNumbers(u"{page}"_s, Slot::bottomRight);
    EXPECT_EQ(numbers, PageMark(PageMark::Text{u"{page}"_s}, Role::pageNumber, Slot::bottomRight));

    const PageMark stamp = PageMark::watermark(u"CONFIDENTIAL"_s);
    EXPECT_EQ(stamp.slot, Slot::middle);
    EXPECT_EQ(stamp.role, Role::watermark);
    EXPECT_EQ(stamp.size, 72);
    EXPECT_EQ(stamp.color, 0x8A1C1Cu);
    EXPECT_EQ(stamp.opacity, 0.18);
    EXPECT_EQ(stamp.angle, 45);
    EXPECT_TRUE(stamp.behind);
    EXPECT_EQ(stamp.margin, 36);
    EXPECT_EQ(stamp.pages, u""_s);

    // Color is written as a plain integer, so 0x8A1C1C appears as 9051164. Content is an object
    // with one key naming the case, whose single payload sits under "_0". keys() comes back
    // sorted, so the list pins exactly the ten keys written.
    const QJsonObject json = stamp.toJson();
    EXPECT_EQ(json.value(u"color"_s).toInteger(), 9051164);
    EXPECT_EQ(json.value(u"content"_s), QJsonObject({{u"text"_s, QJsonObject{{u"_0"_s, u"CONFIDENTIAL"_s}}}}));
    EXPECT_EQ(json.keys(), (QStringList{u"angle"_s, u"behind"_s, u"color"_s, u"content"_s, u"margin"_s,
                                        u"opacity"_s, u"pages"_s, u"role"_s, u"size"_s, u"slot"_s}));

    PageMark bates(PageMark::Bates{u"ACME"_s, 6, 1, u"-X"_s}, Role::bates, Slot::bottomRight);
    // An open-ended selection, from page 2 to the last.
    bates.pages = u"2-"_s;
    PageMark lines(PageMark::LineNumbers{5, true}, Role::lineNumbers, Slot::topLeft);
    // The byte array is given its length because the data holds a NUL byte; without the length the
    // bytes would stop there and the round trip would cover fewer of them.
    PageMark picture(PageMark::Picture{QByteArray("\x89PNG\0\xff", 6), 0.5}, Role::header, Slot::topRight);
    for (const PageMark &mark : {plain, stamp, bates, lines, picture}) {
        // Through bytes too, as a mark is stored.
        const QJsonObject stored = JSONValue::parse(JSONValue::serialize(mark.toJson())).toObject();
        EXPECT_EQ(PageMark::fromJson(stored), mark) << JSONValue::serialize(mark.toJson()).toStdString();
    }
    // Picture bytes are stored as base64 text.
    EXPECT_EQ(picture.toJson().value(u"content"_s)[u"picture"_s][u"_0"_s], u"iVBORwD/"_s);
}

TEST(PageMark, DecodingRefusesWhatIsNotAMark)
{
    // A valid encoding; `with` copies it and overwrites one key, so each case differs from a good
    // mark in just that key.
    const QJsonObject good = PageMark(PageMark::Text{u"x"_s}, Role::header, Slot::topLeft).toJson();
    const QString one = u"Invalid number of keys found, expected one."_s;
    auto with = [&](const QString &key, const QJsonValue &value) {
        QJsonObject json = good;
        json[key] = value;
        return json;
    };

    // Unknown top-level keys are ignored.
    EXPECT_EQ(decodeError(with(u"extra"_s, 1)), "decoded");
    // Content must hold exactly one known case: two known cases or none gives the fixed message,
    // while an unrecognised key beside a known case does not count, as the next check shows.
    EXPECT_EQ(decodeError(with(u"content"_s, QJsonObject{{u"text"_s, QJsonObject{{u"_0"_s, u"a"_s}}},
                                                       {u"bates"_s, QJsonObject{}}})),
              one.toStdString());
    EXPECT_EQ(decodeError(with(u"content"_s, QJsonObject{})), one.toStdString());
    EXPECT_EQ(decodeError(with(u"content"_s, QJsonObject{{u"text"_s, QJsonObject{{u"_0"_s, u"a"_s}}},
                                                       {u"shape"_s, 1}})),
              "decoded");

    // Each entry breaks one rule. Slot names are case-sensitive and must be known, and the role
    // must be known. Color must be a non-negative whole number, and 2^32 is too large. Behind must
    // be a JSON bool, not 0, and size must be a number. A Bates payload needs all its fields, line
    // spacing must be whole, and picture text must decode. A case payload and the content itself
    // must be objects.
    const QJsonObject bad[] = {
        with(u"slot"_s, u"Middle"_s),
        with(u"slot"_s, u"middleLeft"_s),
        with(u"role"_s, u"stamp"_s),
        with(u"color"_s, -1),
        with(u"color"_s, 4294967296.0),
        with(u"color"_s, u"red"_s),
        with(u"behind"_s, 0),
        with(u"size"_s, u"10"_s),
        with(u"content"_s, QJsonObject{{u"bates"_s, QJsonObject{{u"prefix"_s, u""_s}, {u"digits"_s, 6},
                                                                {u"suffix"_s, u""_s}}}}),
        with(u"content"_s, QJsonObject{{u"lineNumbers"_s, QJsonObject{{u"every"_s, 2.5},
                                                                      {u"restartEachPage"_s, true}}}}),
        with(u"content"_s, QJsonObject{{u"picture"_s, QJsonObject{{u"_0"_s, u"!!"_s}, {u"scale"_s, 1}}}}),
        with(u"content"_s, QJsonObject{{u"text"_s, u"plain"_s}}),
        with(u"content"_s, u"text"_s),
    };
    for (const QJsonObject &json : bad)
        EXPECT_THROW((void)PageMark::fromJson(json), JSONDecodeError) << JSONValue::serialize(json).toStdString();

    // Every key toJson writes is required, pages included, even though its value here is empty.
    for (const QString &key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_THROW((void)PageMark::fromJson(missing), JSONDecodeError) << key.toStdString();
    }

    EXPECT_EQ(PageMark::allSlots().size(), 7);
    EXPECT_EQ(PageMark::allRoles(), (QList{Role::header, Role::footer, Role::watermark, Role::lineNumbers,
                                           Role::bates, Role::pageNumber}));
    EXPECT_EQ(PageMark::slotFromRaw(u"bottomCenter"), Slot::bottomCenter);
    EXPECT_EQ(PageMark::rawValue(Role::pageNumber), u"pageNumber"_s);
}

TEST(PageMarks, PagesASelectionCovers)
{
    // Selections are 1-based and the result is 0-based, sorted and without repeats: "3, 1-2, 2"
    // over 5 pages gives 0, 1, 2. A blank selection means all pages; a page past the count, an
    // empty item or a backwards range makes the whole selection unusable.
    const std::pair<QString, std::optional<QList<qint64>>> cases[] = {
        {u"   "_s, QList<qint64>{0, 1, 2, 3, 4}},
        {u""_s, QList<qint64>{0, 1, 2, 3, 4}},
        {u"3, 1-2, 2"_s, QList<qint64>{0, 1, 2}},
        {u"4-"_s, QList<qint64>{3, 4}},
        {u"5, 1-5, 2-3"_s, QList<qint64>{0, 1, 2, 3, 4}},
        {u"6"_s, std::nullopt},
        {u","_s, std::nullopt},
        {u"2-1"_s, std::nullopt},
    };
    for (const auto &[selection, indexes] : cases)
        EXPECT_EQ(PageMarks::pages(onPages(selection), 5), indexes) << selection.toStdString();

    // A blank selection over zero pages gives an empty list rather than no result.
    EXPECT_EQ(PageMarks::pages(onPages(u" "_s), 0), QList<qint64>{});
    // A selection over a huge document is read without expanding more than it names.
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Page 9223372036854775806 to the last page, the maximum, gives indexes huge - 2 and huge - 1;
    // page 2 gives index 1 and sorts first.
    EXPECT_EQ(PageMarks::pages(onPages(u"9223372036854775806-, 2"_s), huge),
              (QList<qint64>{1, huge - 2, huge - 1}));
    // A number too big for qint64 makes the selection unusable.
    EXPECT_EQ(PageMarks::pages(onPages(u"1-99999999999999999999"_s), 10), std::nullopt);
}

TEST(PageMarks, FillsTokensInOrder)
{
    // {page} is index + 1 unless a label is given, and any label, even an empty one, replaces it;
    // {pages} is the count.
    const QString both = u"Page {page} of {pages}"_s;
    EXPECT_EQ(PageMarks::text(both, 0, 12, u""_s, u""_s, std::nullopt), u"Page 1 of 12"_s);
    EXPECT_EQ(PageMarks::text(both, 0, 12, u""_s, u""_s, u"iv"_s), u"Page iv of 12"_s);
    EXPECT_EQ(PageMarks::text(both, 0, 12, u""_s, u""_s, u""_s), u"Page  of 12"_s);
    // Tokens are filled one kind after another, so a date value holding {file} is filled later,
    // while a file value holding {page} stays literal because {page} was already done.
    EXPECT_EQ(PageMarks::text(u"{date}"_s, 0, 1, u"on {file}"_s, u"a.pdf"_s, std::nullopt), u"on a.pdf"_s);
    EXPECT_EQ(PageMarks::text(u"{file}"_s, 0, 1, u""_s, u"{page}.pdf"_s, std::nullopt), u"{page}.pdf"_s);
    // Index 4 prints as page 5, and every occurrence of a token is filled.
    EXPECT_EQ(PageMarks::text(u"{page}{page}"_s, 4, 9, u""_s, u""_s, std::nullopt), u"55"_s);
    // Token names are case-sensitive.
    EXPECT_EQ(PageMarks::text(u"plain {Page}"_s, 0, 1, u"d"_s, u"f"_s, std::nullopt), u"plain {Page}"_s);
    // The largest index still prints as one more, without overflowing.
    EXPECT_EQ(PageMarks::text(u"{page}"_s, std::numeric_limits<qint64>::max(), 1, u""_s, u""_s, std::nullopt),
              u"9223372036854775808"_s);
}

TEST(PageMarks, BatesNumbers)
{
    // The number is start + nth, left-padded with zeros to digits: start 1 and nth 41 give 42,
    // padded to 000042. A width at or below the number's length, or zero or negative, pads
    // nothing. A negative number is padded as text, so -5 to four places becomes 00-5.
    const std::tuple<qint64, qint64, qint64, const char16_t *> cases[] = {
        {6, 1, 0, u"ACME000001-X"},
        {6, 1, 41, u"ACME000042-X"},
        {20, 7, 0, u"ACME000000000007-X"},
        {2, 345, 0, u"ACME345-X"},
        {0, 345, 0, u"ACME345-X"},
        {-3, 5, 0, u"ACME5-X"},
        {4, -5, 0, u"ACME00-5-X"},
        {1, std::numeric_limits<qint64>::max(), 1, u"ACME9223372036854775808-X"},
    };
    for (const auto &[digits, start, nth, text] : cases)
        EXPECT_EQ(PageMarks::bates(u"ACME"_s, digits, start, u"-X"_s, nth), QString::fromUtf16(text)) << digits;
}

TEST(PageMarks, LineNumbers)
{
    using Pairs = QList<std::pair<qint64, qint64>>;
    EXPECT_EQ(PageMarks::lineNumbers(10, 5, false, 12), (Pairs{{2, 15}, {7, 20}}));
    EXPECT_EQ(PageMarks::lineNumbers(10, 5, true, 12), (Pairs{{4, 5}, {9, 10}}));
    // An every of zero or below numbers each line, and restarting ignores the lines before.
    EXPECT_EQ(PageMarks::lineNumbers(3, 0, false, 0), (Pairs{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(PageMarks::lineNumbers(3, 1, false, 4), (Pairs{{0, 5}, {1, 6}, {2, 7}}));
    EXPECT_EQ(PageMarks::lineNumbers(3, -2, true, 4), (Pairs{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(PageMarks::lineNumbers(0, 5, false, 0), Pairs{});
    const qint64 most = std::numeric_limits<qint64>::max();
    // The third line would pass the qint64 maximum, so it is left out.
    EXPECT_EQ(PageMarks::lineNumbers(3, 1, false, most - 2), (Pairs{{0, most - 1}, {1, most}}));
}

TEST(PageMarks, Origins)
{
    // The cases place a 100 by 20 mark on a 612 by 792 page with margin 36. Centred x is (612 -
    // 100) / 2 = 256 and right x is 612 - 36 - 100 = 476. Top y is 792 - 36 - 20 = 736 and middle
    // y is (792 - 20) / 2 = 386. Bottom y is the margin itself.
    const std::pair<Slot, QPointF> cases[] = {
        {Slot::topLeft, {36, 736}},      {Slot::topCenter, {256, 736}},   {Slot::topRight, {476, 736}},
        {Slot::middle, {256, 386}},      {Slot::bottomLeft, {36, 36}},    {Slot::bottomCenter, {256, 36}},
        {Slot::bottomRight, {476, 36}},
    };
    for (const auto &[slot, point] : cases)
        EXPECT_EQ(PageMarks::origin(slot, 100, 20, 612, 792, 36), point) << PageMark::rawValue(slot).toStdString();
}
