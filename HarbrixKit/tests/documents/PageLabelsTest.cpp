/*
 * Checks page labels built from runs, each with a start page, a numbering style, a prefix and a
 * first number. PageLabels::label finds the run covering a page and writes the prefix plus the
 * number, roman and letters format single values, and normalized cleans a list of runs for a page
 * count. A slow step-by-step version of normalizing is kept here and compared with normalized over
 * long random lists. The last test covers PageLabelRange's style names, its JSON form and its
 * decoding errors.
 */
#include "HarbrixKit/documents/PageLabels.h"
#include "HarbrixKit/store/JSONDecodeError.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

namespace {

using Style = PageLabelRange::Style;

// Builds a run through the constructor, which raises a first number below 1 to 1.
PageLabelRange run(qint64 start, Style style, const QString &prefix = {}, qint64 first = 1)
{
    return PageLabelRange(start, style, prefix, first);
}

// Sets firstNumber after construction and passes the run through JSON, because decoding keeps a
// first number below 1. This is how the tests reach 0 and negative first numbers.
PageLabelRange decoded(qint64 start, Style style, qint64 first)
{
    PageLabelRange range = run(start, style);
    range.firstNumber = first;
    return PageLabelRange::fromJson(range.toJson());
}

// The normalising steps one after the other, each over the whole list, to
// hold the one-pass version against.
QList<PageLabelRange> stepByStep(const QList<PageLabelRange> &ranges, qint64 pageCount)
{
    // Keeps runs whose start lies inside the pages. With a page count of 0 or less, only runs at
    // page 0 survive.
    QList<PageLabelRange> kept;
    for (const PageLabelRange &range : ranges) {
        if (pageCount > 0 ? range.startPage >= 0 && range.startPage < pageCount : range.startPage == 0)
            kept.append(range);
    }
    // Of runs sharing a start page, only the last one in the list is kept.
    QList<PageLabelRange> last;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        bool later = false;
        for (qsizetype k = i + 1; k < kept.size(); ++k)
            later = later || kept[k].startPage == kept[i].startPage;
        if (!later)
            last.append(kept[i]);
    }
    // When no run starts at page 0, a plain numbers run counting from 1 is added, so every page is
    // covered.
    if (std::none_of(last.cbegin(), last.cend(), [](const PageLabelRange &range) { return range.startPage == 0; }))
        last.append(run(0, Style::numbers));
    // After deduplication no starts are equal, so the stable sort simply orders the runs by start.
    std::stable_sort(last.begin(), last.end(), [](const PageLabelRange &a, const PageLabelRange &b) {
        return a.startPage < b.startPage;
    });
    return last;
}

} // namespace

TEST(PageLabels, LabelsPagesFromTheCoveringRun)
{
    // Roman numbering covers pages 0 to 3, and numbering restarts on page 4. Page 9 is the sixth
    // page of the second run, so its label is 6.
    const QList<PageLabelRange> book{run(0, Style::romanLower), run(4, Style::numbers)};
    const std::pair<qint64, const char16_t *> pages[] = {{0, u"i"}, {3, u"iv"}, {4, u"1"}, {9, u"6"}};
    for (const auto &[page, text] : pages)
        EXPECT_EQ(PageLabels::label(page, book), QString::fromUtf16(text)) << page;

    EXPECT_EQ(PageLabels::label(0, {}), std::nullopt);
    // A page before every run has no label.
    EXPECT_EQ(PageLabels::label(2, {run(3, Style::numbers)}), std::nullopt);
    // The number counts on from firstNumber: page 3 is one past start 2, giving 10 + 1 = 11 after
    // the prefix.
    EXPECT_EQ(PageLabels::label(3, {run(2, Style::numbers, u"A-"_s, 10)}), u"A-11"_s);
    EXPECT_EQ(PageLabels::label(2, {run(2, Style::numbers, u"A-"_s, 10)}), u"A-10"_s);
    // Style none writes only the prefix, which is empty when no prefix is set.
    EXPECT_EQ(PageLabels::label(7, {run(0, Style::none, u"Cover"_s)}), u"Cover"_s);
    EXPECT_EQ(PageLabels::label(7, {run(0, Style::none)}), u""_s);
    // Of two runs at one start page, the first in the list labels.
    EXPECT_EQ(PageLabels::label(1, {run(0, Style::numbers), run(0, Style::lettersUpper)}), u"2"_s);
    // Runs are not sorted first: the greatest start not after the page wins.
    EXPECT_EQ(PageLabels::label(5, {run(4, Style::romanUpper), run(0, Style::numbers)}), u"II"_s);
}

TEST(PageLabels, NumbersOutsideTheStylesReach)
{
    // A first number of 0 writes as decimal 0 for numbers and roman, and as nothing for the letter
    // styles.
    EXPECT_EQ(PageLabels::label(0, {decoded(0, Style::numbers, 0)}), u"0"_s);
    EXPECT_EQ(PageLabels::label(0, {decoded(0, Style::romanUpper, 0)}), u"0"_s);
    EXPECT_EQ(PageLabels::label(0, {decoded(0, Style::romanLower, 0)}), u"0"_s);
    EXPECT_EQ(PageLabels::label(0, {decoded(0, Style::lettersUpper, 0)}), u""_s);
    EXPECT_EQ(PageLabels::label(0, {decoded(0, Style::lettersLower, 0)}), u""_s);

    // A page number past what 64 bits hold has no label rather than a wrapped one.
    const qint64 most = std::numeric_limits<qint64>::max();
    // A first number of 2 plus the page's distance of qint64 max overflows, so there is no label.
    // With first 0, the sum is exactly the maximum.
    EXPECT_EQ(PageLabels::label(most, {decoded(0, Style::numbers, 2)}), std::nullopt);
    EXPECT_EQ(PageLabels::label(most, {decoded(0, Style::numbers, 0)}), QString::number(most));
    // With a run starting at the minimum, page 0 lies further from the start than qint64 holds.
    EXPECT_EQ(PageLabels::label(0, {decoded(std::numeric_limits<qint64>::min(), Style::numbers, 1)}),
              std::nullopt);
    // A huge letter number is written in decimal, not as a huge text.
    EXPECT_EQ(PageLabels::letters(most), QString::number(most));
    // 26 * 1000 is the largest value still written as letters: (26000 - 1) / 26 + 1 = 1000 copies
    // of Z. One more would need 1001 copies, so it falls back to decimal.
    EXPECT_EQ(PageLabels::letters(26 * 1000).size(), 1000);
    EXPECT_EQ(PageLabels::letters(26 * 1000 + 1), u"26001"_s);
}

TEST(PageLabels, RomanAndLetters)
{
    // Roman covers 1 to 3999. Values of 4000 and up, 0 and negatives are written in decimal.
    const std::pair<qint64, const char16_t *> romans[] = {
        {1, u"I"}, {4, u"IV"}, {14, u"XIV"}, {1994, u"MCMXCIV"}, {3999, u"MMMCMXCIX"},
        {4000, u"4000"}, {0, u"0"}, {-7, u"-7"}};
    for (const auto &[value, text] : romans)
        EXPECT_EQ(PageLabels::roman(value), QString::fromUtf16(text)) << value;

    // The letters style repeats a single letter. Value n picks letter (n - 1) mod 26 and writes it
    // (n - 1) / 26 + 1 times, so 27 is AA, 52 is ZZ and 53 is AAA. Values of 0 and below give
    // nothing.
    const std::pair<qint64, const char16_t *> letters[] = {
        {1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"ZZ"}, {53, u"AAA"}, {0, u""}, {-1, u""}};
    for (const auto &[value, text] : letters)
        EXPECT_EQ(PageLabels::letters(value), QString::fromUtf16(text)) << value;

    // For 28, (27 mod 26) picks b and 27 / 26 + 1 gives two copies, so the label is bb.
    EXPECT_EQ(PageLabels::number(28, Style::lettersLower), u"bb"_s);
    EXPECT_EQ(PageLabels::number(9, Style::romanLower), u"ix"_s);
    EXPECT_EQ(PageLabels::number(-12, Style::numbers), u"-12"_s);
    EXPECT_EQ(PageLabels::number(12, Style::none), u""_s);
}

TEST(PageLabels, Normalizes)
{
    // An empty list gets the default numbers run at page 0.
    EXPECT_EQ(PageLabels::normalized({}, 5), QList{run(0, Style::numbers)});
    // Starts below 0 or at or past the page count are dropped, which leaves only the default.
    EXPECT_EQ(PageLabels::normalized({run(-1, Style::romanUpper), run(5, Style::romanUpper), run(7, Style::none)}, 5),
              QList{run(0, Style::numbers)});
    // Of the two runs at page 3, the later one stays, and the list comes back sorted by start.
    EXPECT_EQ(PageLabels::normalized({run(3, Style::none), run(0, Style::romanLower), run(3, Style::lettersUpper)}, 5),
              (QList{run(0, Style::romanLower), run(3, Style::lettersUpper)}));
    // With 0 pages, only the run at page 0 is kept.
    EXPECT_EQ(PageLabels::normalized({run(1, Style::none), run(0, Style::romanLower)}, 0),
              QList{run(0, Style::romanLower)});
    // A missing page-0 run is added in front of the others rather than replacing them.
    EXPECT_EQ(PageLabels::normalized({run(2, Style::none)}, 5), (QList{run(0, Style::numbers), run(2, Style::none)}));
    // A decoded first number below 1 is left as it is.
    EXPECT_EQ(PageLabels::normalized({decoded(0, Style::numbers, -4)}, 3).first().firstNumber, -4);
}

TEST(PageLabels, NormalizesLongListsAsStepByStep)
{
    // A fixed seed keeps the random lists the same on every run.
    QRandomGenerator random(103);
    const QList<Style> styles = PageLabelRange::allStyles();
    // The page counts include 0, and values both inside and above the range of starts, which is -5
    // to 999.
    for (const qint64 pageCount : {0, 1, 40, 900, 5000}) {
        QList<PageLabelRange> ranges;
        // 3000 runs over about 1000 start values force many duplicate starts. The prefix k makes
        // every run distinct, so keeping the wrong duplicate would show up.
        for (int k = 0; k < 3000; ++k) {
            ranges.append(run(random.bounded(-5, 1000), styles[random.bounded(int(styles.size()))],
                              QString::number(k), random.bounded(1, 50)));
        }
        EXPECT_EQ(PageLabels::normalized(ranges, pageCount), stepByStep(ranges, pageCount)) << pageCount;
    }
}

TEST(PageLabelRange, StylesJSONAndCreation)
{
    EXPECT_EQ(run(0, Style::numbers, {}, 0).firstNumber, 1);
    EXPECT_EQ(run(0, Style::numbers, {}, -3).firstNumber, 1);
    EXPECT_EQ(run(0, Style::numbers, {}, 7).firstNumber, 7);

    EXPECT_EQ(PageLabelRange::allStyles(),
              (QList{Style::numbers, Style::romanUpper, Style::romanLower, Style::lettersUpper,
                     Style::lettersLower, Style::none}));
    // These are the PDF numbering style names: D for decimal, R and r for roman, and A and a for
    // letters.
    const std::pair<Style, const char *> names[] = {{Style::numbers, "D"}, {Style::romanUpper, "R"},
                                                    {Style::romanLower, "r"}, {Style::lettersUpper, "A"},
                                                    {Style::lettersLower, "a"}};
    for (const auto &[style, name] : names)
        EXPECT_EQ(PageLabelRange::pdfName(style), QString::fromLatin1(name));
    EXPECT_EQ(PageLabelRange::pdfName(Style::none), std::nullopt);
    // styleFromRaw matches the enum names exactly, case included.
    EXPECT_EQ(PageLabelRange::styleFromRaw(u"romanLower"), Style::romanLower);
    EXPECT_EQ(PageLabelRange::styleFromRaw(u"RomanLower"), std::nullopt);

    const PageLabelRange appendix = run(12, Style::lettersUpper, u"App. "_s, 3);
    // The JSON stores the style under its enum name, not its PDF name.
    const QJsonObject json = appendix.toJson();
    EXPECT_EQ(json, (QJsonObject{{u"startPage"_s, 12}, {u"style"_s, u"lettersUpper"_s},
                                 {u"prefix"_s, u"App. "_s}, {u"firstNumber"_s, 3}}));
    EXPECT_EQ(PageLabelRange::fromJson(json), appendix);
    // Values that are equal after decoding must also hash equally.
    EXPECT_EQ(qHash(PageLabelRange::fromJson(json)), qHash(appendix));

    // Every key is required, so dropping any one of them throws JSONDecodeError.
    for (const char *key : {"startPage", "style", "prefix", "firstNumber"}) {
        QJsonObject missing = json;
        missing.remove(QString::fromLatin1(key));
        EXPECT_THROW((void)PageLabelRange::fromJson(missing), JSONDecodeError) << key;
    }
    // An unknown style name and a non-integer first number are also rejected.
    QJsonObject wrong = json;
    wrong[u"style"_s] = u"Letters"_s;
    EXPECT_THROW((void)PageLabelRange::fromJson(wrong), JSONDecodeError);
    wrong = json;
    wrong[u"firstNumber"_s] = 1.5;
    EXPECT_THROW((void)PageLabelRange::fromJson(wrong), JSONDecodeError);
}
