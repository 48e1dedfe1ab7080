/*
 * Checks RedactionPlan, which holds page boxes to black out and text terms to find. It answers
 * which pages need rebuilding, which boxes belong to a page, whether a text or outline entry holds
 * a term, and which info entries survive. Terms are compared after fold, whose lowercasing and
 * accent and width folding the last test pins down.
 */
#include "HarbrixKit/documents/RedactionPlan.h"

#include <gtest/gtest.h>

#include <limits>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;

TEST(RedactionPlan, MarksKeepUsableBoxesAsPassed)
{
    RedactionPlan plan;
    EXPECT_TRUE(plan.isEmpty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Boxes under one point on either side, null boxes, NaN sizes and a negative width of less
    // than one point are all dropped without notice; exactly one point is kept, as the 1 by 1 box
    // below shows.
    for (const QRectF &box : {QRectF(0, 0, 0.5, 10), QRectF(0, 0, 10, 0.9), QRectF(), QRectF(5, 5, nan, 10),
                              QRectF(5, 5, -0.5, 10)}) {
        plan.add(1, box);
    }
    EXPECT_TRUE(plan.isEmpty());

    plan.add(3, QRectF(10, 10, 1, 1));
    // The negative width is kept as given, as the check on marks()[1] shows.
    plan.add(1, QRectF(50, 60, -5, 5));
    plan.add(3, QRectF(20, 20, 40, 12));
    EXPECT_FALSE(plan.isEmpty());
    ASSERT_EQ(plan.marks().size(), 3);
    EXPECT_EQ(plan.marks()[1].box.width(), -5);
    // Pages come back sorted and once each; boxes come per page in the order they were added.
    EXPECT_EQ(plan.rebuiltPages(), (QList<qint64>{1, 3}));
    EXPECT_EQ(plan.boxes(3), (QList<QRectF>{QRectF(10, 10, 1, 1), QRectF(20, 20, 40, 12)}));
    EXPECT_TRUE(plan.boxes(2).isEmpty());

    // The same area from the other corner is the same mark.
    EXPECT_EQ(plan.marks()[1], (RedactionPlan::Mark{1, QRectF(45, 60, 5, 5)}));
    EXPECT_NE(plan.marks()[1], (RedactionPlan::Mark{1, QRectF(50, 60, 5, 5)}));
    EXPECT_NE(plan.marks()[1], (RedactionPlan::Mark{2, QRectF(45, 60, 5, 5)}));

    // Out-of-range indexes are ignored; index 0 is the first mark added, the 1 by 1 box on page 3.
    plan.remove(-1);
    plan.remove(3);
    EXPECT_EQ(plan.marks().size(), 3);
    plan.remove(0);
    EXPECT_EQ(plan.rebuiltPages(), (QList<qint64>{1, 3}));
    EXPECT_EQ(plan.boxes(3), QList<QRectF>{QRectF(20, 20, 40, 12)});

    plan.add(u"secret"_s);
    // removeAll clears terms as well as marks.
    plan.removeAll();
    EXPECT_TRUE(plan.isEmpty());
    EXPECT_TRUE(plan.rebuiltPages().isEmpty());
}

TEST(RedactionPlan, TermsAreTrimmedAndHeldOncePerFoldedForm)
{
    RedactionPlan plan;
    // Terms are trimmed and dropped if nothing is left.
    plan.add(u" \r\n\t "_s);
    EXPECT_TRUE(plan.isEmpty());

    plan.add(u"  cafe \n"_s);
    // Each later spelling folds to the held form, so only the first one, trimmed, is kept.
    plan.add(u"Café"_s);
    plan.add(u"ＣＡＦＥ"_s);
    plan.add(u"cafe\u0301"_s);
    EXPECT_EQ(plan.terms(), QStringList{u"cafe"_s});

    plan.add(u"Jürgen Maß"_s);
    EXPECT_EQ(plan.terms(), (QStringList{u"cafe"_s, u"Jürgen Maß"_s}));

    // Removal does not go by folded form: neither another case nor untrimmed text removes cafe,
    // but the decomposed spelling of a held term does.
    plan.remove(u"CAFE"_s);
    plan.remove(u" cafe"_s);
    EXPECT_EQ(plan.terms().size(), 2);
    plan.remove(u"Ju\u0308rgen Maß"_s); // the same text, decomposed
    EXPECT_EQ(plan.terms(), QStringList{u"cafe"_s});

    RedactionPlan other;
    other.add(u"cafe"_s);
    // Plans with the same terms and no marks compare equal.
    EXPECT_EQ(plan, other);
}

TEST(RedactionPlan, FindsTermsInTexts)
{
    RedactionPlan plan;
    EXPECT_FALSE(plan.matches(u"anything"_s));
    EXPECT_TRUE(plan.keepsOutlineEntry(u"anything"_s));

    plan.add(u"cafe"_s);
    plan.add(u"top secret"_s);
    // Matching folds both sides, so case, width and accents are ignored, and a term may sit on any
    // line of a text; keepsOutlineEntry is the opposite of matches in each case.
    const std::pair<QString, bool> texts[] = {
        {u"Le CAFÉ du coin"_s, true},
        {u"le ｃａｆｅ"_s, true},
        {u"Cafe\u0301s"_s, true},
        {u"ca fe"_s, false},
        {u"first line\r\nTOP SECRET plans"_s, true},
        {u"notes:\nthe café\non two lines"_s, true},
        // A line break is not the space the term holds.
        {u"top\nsecret"_s, false},
        {u""_s, false},
    };
    for (const auto &[text, found] : texts) {
        EXPECT_EQ(plan.matches(text), found) << text.toStdString();
        EXPECT_EQ(plan.keepsOutlineEntry(text), !found) << text.toStdString();
    }

    const QMap<QString, QString> info{{u"Title"_s, u"Menu of the Café"_s},
                                      {u"cafe"_s, u"plain value"_s},
                                      {u"Subject"_s, u"Top Secret"_s},
                                      {u"Author"_s, u"Ann"_s}};
    // Entries are cleared by value only, so the key cafe with a plain value stays.
    EXPECT_EQ(plan.clearing(info), (QMap<QString, QString>{{u"cafe"_s, u"plain value"_s}, {u"Author"_s, u"Ann"_s}}));
    // An empty plan clears nothing.
    EXPECT_EQ(RedactionPlan().clearing(info), info);

    // A term that folds to nothing, such as a stray accent, is held but
    // found in no text.
    RedactionPlan accent;
    accent.add(u"\u0301"_s);
    // This mark folds to nothing as well, so it counts as the same term and is not added.
    accent.add(u"\u3099"_s);
    EXPECT_EQ(accent.terms(), QStringList{u"\u0301"_s});
    for (const QString &text : {u"anything"_s, u"caf\u00e9"_s, u"\u0301"_s, u""_s}) {
        EXPECT_FALSE(accent.matches(text)) << text.toStdString();
        EXPECT_TRUE(accent.keepsOutlineEntry(text)) << text.toStdString();
    }
    EXPECT_EQ(accent.clearing(info), info);
    accent.add(u"top secret"_s);
    // Only the Top Secret subject goes; the accent term still clears nothing.
    EXPECT_EQ(accent.clearing(info), (QMap<QString, QString>{{u"Title"_s, u"Menu of the Café"_s},
                                                             {u"cafe"_s, u"plain value"_s},
                                                             {u"Author"_s, u"Ann"_s}}));
}

TEST(RedactionPlan, Folding)
{
    const std::pair<QString, QString> cases[] = {
        {u"Crème Brûlée"_s, u"creme brulee"_s},
        {u"ＡＢＣ１２３"_s, u"abc123"_s},
        {u"ｶﾞ"_s, u"カ"_s},
        {u"ÅNGSTRÖM"_s, u"angstrom"_s},
        {u"İSTANBUL"_s, u"istanbul"_s},
        {u"한국어"_s, u"한국어"_s},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(RedactionPlan::fold(text), folded) << text.toStdString();
}
