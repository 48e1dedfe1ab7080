/*
 * Checks WordDiff, which splits text into words at white space and reports, as Change runs, the
 * spans of old and new words that differ between matched words. tableDiff is a full-table
 * longest-common-subsequence walk. It is run against diff on random lists to show that both choose
 * the same matches and order runs the same way. Other tests pin splitting across scripts, run
 * kinds, equality across normalisation forms and the result on very large lists.
 */
#include "HarbrixKit/documents/WordDiff.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

using namespace HarbrixKit;
using namespace Qt::StringLiterals;
using WordDiff::Change;

namespace {

using Kind = Change::Kind;

// An old span, a new span and a kind, both spans half-open word indexes.
Change change(qsizetype o0, qsizetype o1, qsizetype n0, qsizetype n1, Kind kind)
{
    return {{o0, o1}, {n0, n1}, kind};
}

QStringList split(const char *text)
{
    return WordDiff::words(QString::fromUtf8(text));
}

// The comparison written plainly over the whole table, to hold the
// linear-space one against.
QList<Change> tableDiff(const QStringList &a, const QStringList &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // L[i][j] is the length of the longest common subsequence of a from i and b from j, filled
    // from the ends; it takes n + 1 by m + 1 ints.
    std::vector<std::vector<int>> L(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            L[i][j] = a[i] == b[j] ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
    }
    QList<Change> changes;
    qsizetype i = 0, j = 0, oi = 0, nj = 0;
    // Emits the words skipped since the last match: no old words means added, no new words means
    // removed, and both means changed.
    auto flush = [&] {
        if (oi < i || nj < j) {
            const Kind kind = oi == i ? Kind::added : nj == j ? Kind::removed : Kind::changed;
            changes.append(change(oi, i, nj, j, kind));
        }
    };
    while (true) {
        if (i == n && j == m) {
            flush();
            break;
        }
        if (j == m) {
            ++i;
        } else if (i == n) {
            ++j;
        } else if (a[i] == b[j]) {
            flush();
            oi = ++i;
            nj = ++j;
        } else if (L[i][j + 1] < L[i + 1][j]) {
            ++i;
        } else {
            ++j;
        }
    }
    return changes;
}

// One-letter words from the first vocabulary letters, so small vocabularies give many repeats and
// ties.
QStringList randomWords(QRandomGenerator &random, int count, int vocabulary)
{
    QStringList list;
    for (int k = 0; k < count; ++k)
        list.append(QString(QChar(char16_t(u'a' + random.bounded(vocabulary)))));
    return list;
}

// count words that all differ: stem followed by 0, 1 and so on.
QStringList distinct(int count, const QString &stem)
{
    QStringList list;
    for (int k = 0; k < count; ++k)
        list.append(stem + QString::number(k));
    return list;
}

} // namespace

TEST(WordDiff, SplitsAtWhiteSpaceCharacters)
{
    EXPECT_TRUE(WordDiff::words(u""_s).isEmpty());
    // Line and paragraph separators, ideographic and no-break spaces all separate words.
    EXPECT_TRUE(WordDiff::words(u" \t\r\n\u2028\u3000 "_s).isEmpty());
    EXPECT_EQ(WordDiff::words(u"  a  b\n c "_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(WordDiff::words(u"one\r\ntwo\u00a0three\u2029four"_s),
              (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s}));
    // A space carrying a combining mark is still a separator, mark and all.
    EXPECT_EQ(WordDiff::words(u"a \u0301b"_s), (QStringList{u"a"_s, u"b"_s}));
    // A combining accent after a letter stays in the word, and a character outside the BMP makes
    // one word.
    EXPECT_EQ(WordDiff::words(u"e\u0301t\u00e9 \U0001F600"_s), (QStringList{u"e\u0301t\u00e9"_s, u"\U0001F600"_s}));
    // The same in every script: a space with a Devanagari or Thai mark
    // separates; a Khmer sign after a letter stays in the word.
    EXPECT_EQ(WordDiff::words(u"\u0915 \u093E\u0916 \u094D\u0917"_s),
              (QStringList{u"\u0915"_s, u"\u0916"_s, u"\u0917"_s}));
    EXPECT_EQ(WordDiff::words(u"\u0E01 \u0E31\u0E02 \u0E33"_s), (QStringList{u"\u0E01"_s, u"\u0E02"_s}));
    EXPECT_EQ(WordDiff::words(u"\u1780\u17D2 \u1780"_s), (QStringList{u"\u1780\u17D2"_s, u"\u1780"_s}));
}

TEST(WordDiff, ReportsRunsBetweenMatches)
{
    struct Case
    {
        const char *name;
        const char *old;
        const char *fresh;
        QList<Change> changes;
    };
    // Each run lies between matches or at an end. A removal and an addition with no match between
    // them make one changed run, and a repeated word matches at the front, leaving the added copy
    // at the end.
    const Case cases[] = {
        {"both empty", "", "", {}},
        {"equal", "a b c", "a b c", {}},
        {"added to nothing", "", "x", {change(0, 0, 0, 1, Kind::added)}},
        {"all removed", "x", "", {change(0, 1, 0, 0, Kind::removed)}},
        {"one changed", "a b c", "a x c", {change(1, 2, 1, 2, Kind::changed)}},
        {"swap passes the new word first", "a b", "b a",
         {change(0, 0, 0, 1, Kind::added), change(1, 2, 2, 2, Kind::removed)}},
        {"removed", "a b c", "a c", {change(1, 2, 1, 1, Kind::removed)}},
        {"added", "a c", "a b c", {change(1, 1, 1, 2, Kind::added)}},
        {"removed and added between matches is one change", "a b c d", "a x y d",
         {change(1, 3, 1, 3, Kind::changed)}},
        {"repeat matched at the front", "a", "a a", {change(1, 1, 1, 2, Kind::added)}},
        {"case counts", "Word", "word", {change(0, 1, 0, 1, Kind::changed)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordDiff::diff(split(c.old), split(c.fresh)), c.changes) << c.name;

    // The same word in another normalisation form is the same word.
    EXPECT_TRUE(WordDiff::diff({u"caf\u00e9"_s}, {u"cafe\u0301"_s}).isEmpty());
}

TEST(WordDiff, MatchesTheWholeTableWalk)
{
    // A fixed seed keeps the rounds repeatable; ASSERT stops at the first pair that differs and
    // prints both lists.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 300; ++round) {
        // Vocabulary cycles from 2 to 7 letters, and each list has 0 to 59 words.
        const int vocabulary = 2 + round % 6;
        const QStringList a = randomWords(random, random.bounded(0, 60), vocabulary);
        const QStringList b = randomWords(random, random.bounded(0, 60), vocabulary);
        ASSERT_EQ(WordDiff::diff(a, b), tableDiff(a, b)) << a.join(u"").toStdString() << " / "
                                                         << b.join(u"").toStdString();
    }
    // Edits scattered through a longer text.
    QStringList old = randomWords(random, 900, 40);
    QStringList fresh = old;
    // Edits rotate among removing one to three words, inserting "new" and overwriting a word with
    // "other".
    for (int edit = 0; edit < 60; ++edit) {
        const qsizetype at = random.bounded(fresh.size());
        switch (edit % 3) {
        case 0: fresh.remove(at, 1 + random.bounded(3)); break;
        case 1: fresh.insert(at, u"new"_s); break;
        default: fresh[at] = u"other"_s; break;
        }
    }
    EXPECT_EQ(WordDiff::diff(old, fresh), tableDiff(old, fresh));
}

TEST(WordDiff, LargeListsAreOneChange)
{
    const QStringList two = distinct(2000, u"o"_s);
    const QStringList other = distinct(2000, u"n"_s);
    // 2000 against 2000 words is tabulated; with nothing in common the result is one changed run.
    EXPECT_EQ(WordDiff::diff(two, other), QList{change(0, 2000, 0, 2000, Kind::changed)});
    // One word in common at the end: tabulated, so found.
    QStringList shared = other;
    shared.last() = two.last();
    EXPECT_EQ(WordDiff::diff(two, shared), QList{change(0, 1999, 0, 1999, Kind::changed)});

    QStringList more = distinct(2001, u"o"_s);
    QStringList sharing = more;
    sharing.removeAt(5);
    // At 2001 against 2000 no table is built. Even the copy missing only its sixth word, which
    // shares the first five words, comes back as one change over everything.
    EXPECT_EQ(WordDiff::diff(more, other), QList{change(0, 2001, 0, 2000, Kind::changed)});
    EXPECT_EQ(WordDiff::diff(more, sharing), QList{change(0, 2001, 0, 2000, Kind::changed)});
    // Past that size equal lists still give no changes, also when a word differs only in
    // normalisation form.
    EXPECT_TRUE(WordDiff::diff(more, more).isEmpty());
    QStringList decomposed = more;
    decomposed[7] = u"e\u0301"_s;
    more[7] = u"\u00e9"_s;
    EXPECT_TRUE(WordDiff::diff(more, decomposed).isEmpty());
    // Many words against none is no table at all.
    EXPECT_EQ(WordDiff::diff({}, distinct(10'000, u"w"_s)), QList{change(0, 0, 0, 10'000, Kind::added)});
}

TEST(WordDiff, KindNames)
{
    // Raw names are lowercase, and parsing them is case-sensitive.
    EXPECT_EQ(Change::rawValue(Kind::added), u"added"_s);
    EXPECT_EQ(Change::kindFromRaw(u"removed"), Kind::removed);
    EXPECT_EQ(Change::kindFromRaw(u"Changed"), std::nullopt);
}
