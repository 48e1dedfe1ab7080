#include "HarbrixKit/documents/Graphemes.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

TEST(Graphemes, WalksByCharacters)
{
    const QString text = u"a\r\ne\u0301,\U0001F44D\U0001F3FD"_s;
    Graphemes characters(text);
    QStringList seen;
    for (QStringView c = characters.next(); !c.isEmpty(); c = characters.next())
        seen.append(c.toString());
    EXPECT_EQ(seen, (QStringList{u"a"_s, u"\r\n"_s, u"e\u0301"_s, u","_s, u"\U0001F44D\U0001F3FD"_s}));

    EXPECT_EQ(Graphemes::first(u"e\u0301x"_s), u"e\u0301");
    EXPECT_EQ(Graphemes::last(u"xe\u0301"_s), u"e\u0301");
    EXPECT_TRUE(Graphemes::last(u""_s).isEmpty());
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
    const Case cases[] = {
        {u"a,b"_s, 1, 2, true},
        {u"a,\u0301b"_s, 1, 2, false},
        {u"a\u0600,b"_s, 2, 3, false},
        {u"\u0915,\u0915"_s, 1, 2, true},
        {u"a\r\nb"_s, 1, 3, true},
        {u"a\r\nb"_s, 1, 2, false},
        {u"a\r\nb"_s, 2, 3, false},
        {u"a\rb"_s, 1, 2, true},
    };
    for (const Case &c : cases) {
        Graphemes characters(c.text);
        EXPECT_EQ(characters.isCharacter(c.from, c.to), c.whole) << c.text.toStdString() << " " << c.from;
    }
}

TEST(Graphemes, TrimsWholeBlankCharacters)
{
    using Blank = Graphemes::Blank;
    EXPECT_EQ(Graphemes::trimmed(u" \t\u00a0\u3000x y\u2009 "_s, Blank::spaces), u"x y");
    EXPECT_EQ(Graphemes::trimmed(u"\nx\r\n"_s, Blank::spaces), u"\nx\r\n");
    EXPECT_EQ(Graphemes::trimmed(u"\n x\r\n\u2028"_s, Blank::blanks), u"x");
    // A space carrying a mark is a visible character.
    EXPECT_EQ(Graphemes::trimmed(u" \u0301x"_s, Blank::spaces), u" \u0301x");
    EXPECT_TRUE(Graphemes::trimmed(u" \t "_s, Blank::spaces).isEmpty());
}
