/*
 * Checks Graphemes, which splits text into user-perceived characters. next() hands out one
 * character at a time as a view, and an empty view once the text is used up. first and last pick
 * the ends, isCharacter tells whether a UTF-16 range is exactly one whole character, and trimmed
 * removes whole blank characters. The segmentation cases are written in the notation of Unicode's
 * grapheme break tests and expanded by row().
 */
#include "HarbrixKit/documents/Graphemes.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

// A row in the notation of Unicode's grapheme break tests: code points in
// hex, "÷" where a character ends and "×" where it goes on.
struct Row
{
    QString text;
    QStringList characters;
};

// Builds the text and the expected characters together. Each hex token appends its code point to
// both, ÷ closes the current character if it holds anything, and × is skipped because it only
// marks a continuation. For "÷ 000D × 000A ÷ 0061 ÷" this gives the text CR LF a and the
// characters CR LF and a.
Row row(const char *notation)
{
    Row read;
    QString character;
    for (const QString &token : QString::fromUtf8(notation).split(u' ', Qt::SkipEmptyParts)) {
        if (token == u"÷") {
            if (!character.isEmpty())
                read.characters.append(std::exchange(character, {}));
        } else if (token != u"×") {
            // Code points above U+FFFF become surrogate pairs through fromUcs4, so one token can
            // add two UTF-16 units.
            const char32_t code = token.toUInt(nullptr, 16);
            character.append(QString::fromUcs4(&code, 1));
            read.text.append(QString::fromUcs4(&code, 1));
        }
    }
    return read;
}

} // namespace

TEST(Graphemes, WalksByCharacters)
{
    const QString text = u"a\r\ne\u0301,\U0001F44D\U0001F3FD"_s;
    Graphemes characters(text);
    QStringList seen;
    // next() returns an empty view at the end, which ends the loop; no character itself is ever
    // empty.
    for (QStringView c = characters.next(); !c.isEmpty(); c = characters.next())
        seen.append(c.toString());
    // CR LF, a letter with its accent, and an emoji with its modifier each count as one character.
    EXPECT_EQ(seen, (QStringList{u"a"_s, u"\r\n"_s, u"e\u0301"_s, u","_s, u"\U0001F44D\U0001F3FD"_s}));

    EXPECT_EQ(Graphemes::first(u"e\u0301x"_s), u"e\u0301");
    EXPECT_EQ(Graphemes::last(u"xe\u0301"_s), u"e\u0301");
    // last of an empty text is an empty view.
    EXPECT_TRUE(Graphemes::last(u""_s).isEmpty());
    // U+0600 is a prepend character, so it binds to the hyphen after it.
    EXPECT_EQ(Graphemes::last(u"a\u0600-"_s), u"\u0600-");
}

TEST(Graphemes, FollowsTheSegmentationRules)
{
    const char *const rows[] = {
        "÷ 000D × 000A ÷ 0061 ÷",             // CR LF
        "÷ 000A ÷ 0308 ÷",                    // nothing joins a control
        "÷ 0308 ÷ 000D ÷",
        "÷ 0020 × 0308 ÷ 0020 ÷",             // extend
        "÷ 0020 × 200D ÷",                    // joiner
        "÷ 0022 × 0301 ÷",
        "÷ 0915 ÷ 002C ÷ 0022 × 0301 ÷",      // the same after Devanagari
        "÷ 0020 × 093E ÷ 0916 ÷",             // spacing mark
        "÷ 0E01 × 0E33 ÷",
        "÷ 0E01 ÷ 0020 × 0E31 ÷ 0E02 ÷",
        "÷ 0600 × 0020 ÷",                    // prepend
        "÷ 0061 ÷ 0600 ÷",
        "÷ 1100 × 1161 × 11A8 ÷",             // Hangul syllables
        "÷ AC01 × 11A8 ÷ 1100 ÷",
        "÷ 1F1E6 × 1F1E7 ÷ 1F1E8 ÷",          // regional indicators pair up
        "÷ 0061 ÷ 1F1E6 × 1F1E7 ÷ 1F1E8 ÷",
        "÷ 1F476 × 1F3FF ÷ 1F476 ÷",          // emoji modifier
        "÷ 1F6D1 × 200D × 1F6D1 ÷",           // emoji joined by ZWJ
        "÷ 0061 × 200D ÷ 1F6D1 ÷",
        "÷ 0915 × 094D × 0924 ÷",             // Indic conjunct
        "÷ 0915 × 094D × 200D × 0924 ÷",
        "÷ 0061 × 094D ÷ 0924 ÷",
        "÷ 0B95 × 0BCD ÷ 0BB7 ÷",             // Tamil and Khmer have no conjunct rule
        "÷ 1780 × 17D2 ÷ 1780 ÷",
    };
    // Each row is rebuilt into its text, walked with next(), and compared character by character.
    for (const char *notation : rows) {
        const Row expected = row(notation);
        Graphemes characters(expected.text);
        QStringList seen;
        for (QStringView c = characters.next(); !c.isEmpty(); c = characters.next())
            seen.append(c.toString());
        EXPECT_EQ(seen, expected.characters) << notation;
    }
}

TEST(Graphemes, TellsWholeCharacters)
{
    struct Case
    {
        QString text;
        qsizetype from;
        qsizetype to;
        bool whole;
    };
    // from and to are UTF-16 indices, with to exclusive. Half of a CR LF is not whole, while a
    // lone CR is. A comma followed by a combining mark, or preceded by a prepend character, is
    // part of a larger character.
    const Case cases[] = {
        {u"a,b"_s, 1, 2, true},
        {u"a,\u0301b"_s, 1, 2, false},
        {u"a\u0600,b"_s, 2, 3, false},
        {u"\u0915,\u0915"_s, 1, 2, true},
        {u"a\r\nb"_s, 1, 3, true},
        {u"a\r\nb"_s, 1, 2, false},
        {u"a\r\nb"_s, 2, 3, false},
        {u"a\rb"_s, 1, 2, true},
        {u"\u0915,\"\u0301"_s, 2, 3, false},
        {u"\u0915 \u093E"_s, 1, 2, false},
    };
    for (const Case &c : cases) {
        Graphemes characters(c.text);
        EXPECT_EQ(characters.isCharacter(c.from, c.to), c.whole) << c.text.toStdString() << " " << c.from;
    }
}

TEST(Graphemes, TrimsWholeBlankCharacters)
{
    using Blank = Graphemes::Blank;
    // Blank::spaces strips horizontal spaces, including the no-break and ideographic spaces, but
    // keeps line breaks. Blank::blanks also strips line breaks and the line separator.
    EXPECT_EQ(Graphemes::trimmed(u" \t\u00a0\u3000x y\u2009 "_s, Blank::spaces), u"x y");
    EXPECT_EQ(Graphemes::trimmed(u"\nx\r\n"_s, Blank::spaces), u"\nx\r\n");
    EXPECT_EQ(Graphemes::trimmed(u"\n x\r\n\u2028"_s, Blank::blanks), u"x");
    // A space carrying a mark is a visible character.
    EXPECT_EQ(Graphemes::trimmed(u" \u0301x"_s, Blank::spaces), u" \u0301x");
    // A text made only of blanks trims to empty.
    EXPECT_TRUE(Graphemes::trimmed(u" \t "_s, Blank::spaces).isEmpty());
}
