/*
 * Checks Paragraphs::join, which merges text lines into paragraphs by vertical distance, font size
 * and indent, trims them, mends hyphenated breaks and flags headings by size. It also checks the
 * JSON form of ParagraphSettings. Column lays out lines downward from 700, so each case states
 * only the space, indent and size it varies. texts reduces the results to strings when only the
 * merging is under test.
 */
#include "HarbrixKit/documents/Paragraphs.h"
#include "HarbrixKit/store/JSONDecodeError.h"

#include <gtest/gtest.h>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

// Lines of height 10 going down the page, `space` points of blank between
// one line's bottom and the next one's top.
struct Column
{
    // Top the next line gets with a space of zero; each line moves it to that line's bottom.
    double nextTop = 700;

    // Gives the line its text, its top, a bottom ten points lower, its left edge and its size; a
    // negative space places it above the line before.
    TextLine line(const QString &text, double space = 2, double left = 72, double size = 10)
    {
        const double top = nextTop - space;
        nextTop = top - 10;
        return {text, top, top - 10, left, size};
    }
    // The first line gets no space, so its top is 700.
    TextLine first(const QString &text, double left = 72, double size = 10) { return line(text, 0, left, size); }
};

QStringList texts(const QList<Paragraph> &paragraphs)
{
    QStringList list;
    for (const Paragraph &paragraph : paragraphs)
        list.append(paragraph.text);
    return list;
}

// Defaults, which the JSON test pins as gap 1.45, hyphens joined and lines not kept apart.
const ParagraphSettings standard;

} // namespace

TEST(Paragraphs, BlankLinesAndTrimming)
{
    EXPECT_TRUE(Paragraphs::join({}, standard).isEmpty());
    Column column;
    // Lines of only white space, an ideographic space included, give no paragraphs either.
    EXPECT_TRUE(Paragraphs::join({column.first(u"  \t "_s), column.line(u"\u3000"_s)}, standard).isEmpty());

    Column single;
    // A lone line is trimmed and keeps its own size.
    EXPECT_EQ(Paragraphs::join({single.first(u"  word \t"_s, 72, 11)}, standard),
              QList<Paragraph>{(Paragraph{u"word"_s, 11, false})});

    // A line of only a line break is text, not a blank line.
    Column breaks;
    EXPECT_EQ(texts(Paragraphs::join({breaks.first(u"a"_s), breaks.line(u"\n"_s)}, standard)),
              QStringList{u"a \n"_s});
}

TEST(Paragraphs, Headings)
{
    Column tens;
    // A space of 20 puts every line in its own paragraph; 14 against a median of 10 is enough for
    // a heading.
    const QList<TextLine> oneLarge{tens.first(u"Title"_s, 72, 14), tens.line(u"a"_s, 20), tens.line(u"b"_s, 20),
                                   tens.line(u"c"_s, 20)};
    const QList<Paragraph> marked = Paragraphs::join(oneLarge, standard);
    ASSERT_EQ(marked.size(), 4);
    EXPECT_EQ(marked[0], (Paragraph{u"Title"_s, 14, true}));
    EXPECT_FALSE(marked[1].heading);

    // With an even count the upper middle size is the median: 20, so 26 is needed.
    Column even;
    const QList<TextLine> halves{even.first(u"a"_s, 72, 10), even.line(u"b"_s, 20, 72, 10),
                                 even.line(u"c"_s, 20, 72, 20), even.line(u"d"_s, 20, 72, 20)};
    for (const Paragraph &paragraph : Paragraphs::join(halves, standard))
        EXPECT_FALSE(paragraph.heading) << paragraph.text.toStdString();
}

TEST(Paragraphs, DistanceSizeAndIndentDecide)
{
    struct Case
    {
        const char *name;
        double space;
        double left;
        double size;
        bool joined;
    };
    // Each case joins a second line to "one" at size 10 and left 72, changing one thing: space 5
    // joins and 5.5 splits, size 11.4 joins and 11.5 splits, and an indent of 12 joins while 12.5
    // splits. A line given 30 above, or further left, still joins.
    const Case cases[] = {
        {"space at the limit", 5, 72, 10, true},
        {"space past the limit", 5.5, 72, 10, false},
        {"lines given upward", -30, 72, 10, true},
        {"size within tolerance", 2, 72, 11.4, true},
        {"size past tolerance", 2, 72, 11.5, false},
        {"indent within the limit", 2, 84, 10, true},
        {"indent past the limit", 2, 84.5, 10, false},
        {"further left", 2, 20, 10, true},
    };
    for (const Case &c : cases) {
        Column column;
        const QList<TextLine> lines{column.first(u"one"_s), column.line(u"two"_s, c.space, c.left, c.size)};
        EXPECT_EQ(Paragraphs::join(lines, standard).size(), c.joined ? 1 : 2) << c.name;
    }

    // The tolerance is at least one point.
    Column small;
    // 4.9 against 4 lies within that one point.
    EXPECT_EQ(Paragraphs::join({small.first(u"a"_s, 72, 4), small.line(u"b"_s, 2, 72, 4.9)}, standard).size(), 1);

    // Size is held against the first line; distance and indent against the one before.
    Column drift;
    const QList<TextLine> drifting{drift.first(u"a"_s, 72, 10), drift.line(u"b"_s, 2, 72, 10.9),
                                   drift.line(u"c"_s, 2, 72, 11.8)};
    // 10.9 is within tolerance of 10, but 11.8 is not, although it is within 0.9 of the line
    // before.
    EXPECT_EQ(texts(Paragraphs::join(drifting, standard)), (QStringList{u"a b"_s, u"c"_s}));
    Column stairs;
    const QList<TextLine> stepping{stairs.first(u"a"_s, 72), stairs.line(u"b"_s, 2, 82), stairs.line(u"c"_s, 2, 92)};
    // Each step is 10 from the line before, though c sits 20 to the right of a.
    EXPECT_EQ(texts(Paragraphs::join(stepping, standard)), QStringList{u"a b c"_s});

    // A wider gap setting joins lines further apart.
    ParagraphSettings loose = standard;
    loose.gap = 3;
    Column far;
    // A space of 20 splits under the default gap but joins at 3.
    EXPECT_EQ(Paragraphs::join({far.first(u"a"_s), far.line(u"b"_s, 20)}, loose).size(), 1);
}

TEST(Paragraphs, Hyphens)
{
    // With joining on, the hyphen is dropped and the parts glued before "ple" (its leading space
    // trimmed), "été", an e with a combining accent, or ª. Before a capital or a digit the hyphen
    // stays and a space is added. With joining off, or after an en dash, a space is always added.
    const std::tuple<QString, QString, bool, QString> cases[] = {
        {u"exam-"_s, u" ple text"_s, true, u"example text"_s},
        {u"Jean-"_s, u"Paul"_s, true, u"Jean- Paul"_s},
        {u"1999-"_s, u"2000"_s, true, u"1999- 2000"_s},
        {u"exam-"_s, u"ple text"_s, false, u"exam- ple text"_s},
        {u"co-"_s, u"\u00e9t\u00e9"_s, true, u"co\u00e9t\u00e9"_s},
        {u"co-"_s, u"e\u0301t\u00e9"_s, true, u"coe\u0301t\u00e9"_s},
        {u"no-"_s, u"\u00aa"_s, true, u"no\u00aa"_s},
        {u"dash \u2013"_s, u"next"_s, true, u"dash \u2013 next"_s},
        // A prefixed hyphen is not a hyphen character of its own.
        {u"\u0600-"_s, u"next"_s, true, u"\u0600- next"_s},
    };
    for (const auto &[first, second, hyphens, joined] : cases) {
        ParagraphSettings settings;
        settings.joinHyphens = hyphens;
        Column column;
        EXPECT_EQ(texts(Paragraphs::join({column.first(first), column.line(second)}, settings)), QStringList{joined})
            << first.toStdString() << second.toStdString();
    }
}

TEST(Paragraphs, LongParagraphs)
{
    // Words broken at every other line end, mended, in one paragraph of
    // thousands of lines.
    Column column;
    // Even lines end in a hyphen and odd lines start lowercase, so each w-line loses its hyphen
    // and glues to the following x-line. Each new w-line is joined with a space, giving w0x1 w2x3
    // and so on. The last line, 1999, is an x-line, so no hyphen is left at the end.
    QList<TextLine> lines{column.first(u"w0-"_s)};
    QString joined = u"w0"_s;
    for (int k = 1; k < 2000; ++k) {
        const QString text = k % 2 ? u"x%1"_s.arg(k) : u"w%1-"_s.arg(k);
        lines.append(column.line(text));
        joined.append(k % 2 ? text : u" w%1"_s.arg(k));
    }
    EXPECT_EQ(Paragraphs::join(lines, standard), (QList<Paragraph>{{joined, 10, false}}));
}

TEST(Paragraphs, KeepLines)
{
    ParagraphSettings each;
    each.keepLines = true;
    Column column;
    const QList<TextLine> lines{column.first(u" Big "_s, 72, 20), column.line(u"a"_s), column.line(u"b"_s),
                                column.line(u"c"_s)};
    // keepLines makes every line its own paragraph, but trimming and heading detection still
    // apply, so Big at 20 is a heading.
    EXPECT_EQ(Paragraphs::join(lines, each),
              (QList<Paragraph>{{u"Big"_s, 20, true}, {u"a"_s, 10, false}, {u"b"_s, 10, false}, {u"c"_s, 10, false}}));
}

TEST(ParagraphSettings, JSON)
{
    // Aggregate order is gap, joinHyphens, keepLines.
    const ParagraphSettings settings{1.8, false, true};
    const QJsonObject json = settings.toJson();
    EXPECT_EQ(json, (QJsonObject{{u"gap"_s, 1.8}, {u"joinHyphens"_s, false}, {u"keepLines"_s, true}}));
    EXPECT_EQ(ParagraphSettings::fromJson(json), settings);
    EXPECT_EQ(ParagraphSettings(), (ParagraphSettings{1.45, true, false}));

    // Unknown keys are ignored.
    QJsonObject extra = json;
    extra[u"other"_s] = 1;
    EXPECT_EQ(ParagraphSettings::fromJson(extra), settings);
    // Every key is required and must have its own JSON type; the string "1" is refused wherever a
    // number or bool is expected.
    for (const QString &key : json.keys()) {
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_THROW((void)ParagraphSettings::fromJson(missing), JSONDecodeError) << key.toStdString();
        QJsonObject wrong = json;
        wrong[key] = u"1"_s;
        EXPECT_THROW((void)ParagraphSettings::fromJson(wrong), JSONDecodeError) << key.toStdString();
    }
}
