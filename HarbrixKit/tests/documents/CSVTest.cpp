/*
 * Checks CSV::text, CSV::parse and CSV::cell on tables made of rows of text fields. Writing ends
 * every row with CR LF and quotes a field only when it holds a comma, quote or line break. Reading
 * accepts CR, LF or CR LF as a row end and handles stray quotes leniently. Both sides find
 * separators by whole character, so a comma or quote carrying a combining mark is plain text, and
 * the round-trip test checks that parse undoes text.
 */
#include "HarbrixKit/documents/CSV.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

// One writing case: the table going in and the exact text expected out.
struct Written
{
    const char *name;
    CSV::Table table;
    QString text;
};

// One reading case: the text going in and the table expected out.
struct Read
{
    const char *name;
    QString text;
    CSV::Table table;
};

} // namespace

TEST(CSV, WritesRowsEachEndedByCRLF)
{
    // A table without rows writes nothing, while a row without fields still writes its CR LF.
    // Quoting is triggered by a comma, quote, CR or LF, and inner quotes are doubled. Leading and
    // trailing spaces never trigger it.
    const Written cases[] = {
        {"no rows", {}, u""_s},
        {"row without fields", {{}}, u"\r\n"_s},
        {"one empty field", {{u""_s}}, u"\r\n"_s},
        {"two rows", {{u"a"_s, u"b"_s}, {u"c"_s}}, u"a,b\r\nc\r\n"_s},
        {"spaces kept", {{u" a "_s, u"b c"_s}}, u" a ,b c\r\n"_s},
        {"comma", {{u"a,b"_s}}, u"\"a,b\"\r\n"_s},
        {"lone quote", {{u"\""_s}}, u"\"\"\"\"\r\n"_s},
        {"quotes doubled", {{u"say \"hi\""_s}}, u"\"say \"\"hi\"\"\"\r\n"_s},
        {"LF", {{u"a\nb"_s}}, u"\"a\nb\"\r\n"_s},
        {"CR", {{u"a\rb"_s}}, u"\"a\rb\"\r\n"_s},
        {"CR LF", {{u"a\r\nb"_s}}, u"\"a\r\nb\"\r\n"_s},
        {"comma with a combining mark is text", {{u"a,\u0301b"_s}}, u"a,\u0301b\r\n"_s},
    };
    for (const Written &c : cases)
        EXPECT_EQ(CSV::text(c.table), c.text) << c.name;
}

TEST(CSV, ReadsLenientlyByCharacters)
{
    // Empty text gives no rows, and a final line break adds no empty row. A quote opens or closes
    // a quoted stretch anywhere in a field and is dropped, so a"b,c"d reads as the single field
    // ab,cd. A lone quoted empty field reads as no rows, while two of them give one row. An
    // unterminated quote runs to the end of the text.
    const Read cases[] = {
        {"empty", u""_s, {}},
        {"CR LF alone", u"\r\n"_s, {{u""_s}}},
        {"empty lines kept", u"\n\n"_s, {{u""_s}, {u""_s}}},
        {"no final break", u"a,b"_s, {{u"a"_s, u"b"_s}}},
        {"final break", u"a,b\r\n"_s, {{u"a"_s, u"b"_s}}},
        {"trailing comma", u"a,"_s, {{u"a"_s, u""_s}}},
        {"each break ends one row", u"a\r\nb\rc\nd"_s, {{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}}},
        {"CR then LF inside a CR LF pair is one break", u"a\r\n\r\nb"_s, {{u"a"_s}, {u""_s}, {u"b"_s}}},
        {"doubled quote inside", u"\"a\"\"b\""_s, {{u"a\"b"_s}}},
        {"comma and breaks inside quotes", u"\"a,b\r\nc\",d"_s, {{u"a,b\r\nc"_s, u"d"_s}}},
        {"quotes in the middle of a field", u"a\"b,c\"d"_s, {{u"ab,cd"_s}}},
        {"quoted empty field alone", u"\"\""_s, {}},
        {"two quoted empty fields", u"\"\",\"\""_s, {{u""_s, u""_s}}},
        {"unterminated quote keeps the rest", u"a,\"b\nc,d"_s, {{u"a"_s, u"b\nc,d"_s}}},
        {"field goes on after a closing quote", u"\"ab\"cd,e"_s, {{u"abcd"_s, u"e"_s}}},
        {"ragged rows", u"a,b,c\nd\n"_s, {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s}}},
        {"comma with a combining mark", u"a,\u0301b,c"_s, {{u"a,\u0301b"_s, u"c"_s}}},
        {"quote with a combining mark", u"\"\u0301a,b"_s, {{u"\"\u0301a"_s, u"b"_s}}},
        {"quote with a combining mark after Devanagari", u"\u0915,\"\u0301a\nb"_s,
         {{u"\u0915"_s, u"\"\u0301a"_s}, {u"b"_s}}},
    };
    for (const Read &c : cases)
        EXPECT_EQ(CSV::parse(c.text), c.table) << c.name;
}

TEST(CSV, ReadsBackWhatItWrote)
{
    // Every quoting trigger is exercised together, including a field ending in CR LF and a comma
    // carrying a mark.
    const CSV::Table table{
        {u"plain"_s, u" spaced "_s, u""_s},
        {u"a,b"_s, u"\""_s, u"\"quoted\""_s},
        {u"line\nbreak"_s, u"cr\rlf\r\n"_s, u"é,\u0301"_s},
        {u"last"_s},
    };
    EXPECT_EQ(CSV::parse(CSV::text(table)), table);

    // Characters are found by the same rules in every script: after a
    // Devanagari letter, a quote carrying a combining mark is still text.
    const CSV::Table scripts{
        {u"\u0915"_s, u"\"\u0301 quoted?"_s, u"\u0E01 \u0E33"_s},
        {u"second row"_s, u",\u0301"_s},
        {u"\u0915\u094D\u0924"_s, u"\u1780\u17D2,"_s},
    };
    EXPECT_EQ(CSV::parse(CSV::text(scripts)), scripts);

    // A row without fields comes back holding one empty field.
    EXPECT_EQ(CSV::parse(CSV::text({{u"a"_s}, {}, {u"b"_s}})),
              (CSV::Table{{u"a"_s}, {u""_s}, {u"b"_s}}));
}

TEST(CSV, CellQuotesOnlyWhatNeedsIt)
{
    // A quote with a combining mark is one character that is not a quote, so it stays unquoted. A
    // real quote next to a comma quotes the field and doubles the quote.
    EXPECT_EQ(CSV::cell(u"plain text"_s), u"plain text"_s);
    EXPECT_EQ(CSV::cell(u"\"\u0301"_s), u"\"\u0301"_s);
    EXPECT_EQ(CSV::cell(u"a\"b,c"_s), u"\"a\"\"b,c\""_s);
}
