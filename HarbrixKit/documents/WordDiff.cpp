#include "HarbrixKit/documents/WordDiff.h"

#include "HarbrixKit/documents/Graphemes.h"
#include "HarbrixKit/documents/RawNames.h"

#include <QHash>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace HarbrixKit::WordDiff {

namespace {

constexpr qint64 largestTable = 4'000'000;

constexpr RawNames<Change::Kind, 3> kinds{"WordDiff.Change.Kind"_L1,
                                          {{{Change::Kind::added, "added"_L1},
                                            {Change::Kind::removed, "removed"_L1},
                                            {Change::Kind::changed, "changed"_L1}}}};

bool isBlank(QStringView character)
{
    const char16_t first = character.front().unicode();
    if (QChar::isHighSurrogate(first) && character.size() > 1)
        return QChar::isSpace(QChar::surrogateToUcs4(first, character[1].unicode()));
    return QChar::isSpace(first);
}

bool sameWord(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// Equal words, in any normalisation form, get the same number. Only the
// shorter list's words are numbered; a word of the longer list found among
// none of them gets -1, which no word on the other side has.
struct Numbered
{
    std::vector<int> oldWords;
    std::vector<int> newWords;
};

Numbered numbered(const QStringList &oldWords, const QStringList &newWords)
{
    const bool oldShorter = oldWords.size() <= newWords.size();
    const QStringList &shorter = oldShorter ? oldWords : newWords;
    const QStringList &longer = oldShorter ? newWords : oldWords;
    QHash<QString, int> numbers;
    numbers.reserve(shorter.size());
    std::vector<int> shortNumbers;
    std::vector<int> longNumbers;
    shortNumbers.reserve(shorter.size());
    longNumbers.reserve(longer.size());
    for (const QString &word : shorter) {
        const QString key = word.normalized(QString::NormalizationForm_C);
        auto found = numbers.constFind(key);
        if (found == numbers.cend())
            found = numbers.insert(key, int(numbers.size()));
        shortNumbers.push_back(*found);
    }
    for (const QString &word : longer)
        longNumbers.push_back(numbers.value(word.normalized(QString::NormalizationForm_C), -1));
    if (oldShorter)
        return {std::move(shortNumbers), std::move(longNumbers)};
    return {std::move(longNumbers), std::move(shortNumbers)};
}

// The matched pairs of the walk the longest-common-subsequence table L
// steers: from (i, j), equal words match; otherwise the walk passes the old
// word when L[i][j + 1] < L[i + 1][j] and the new word when not. L[i][j] is
// the common-subsequence length of the old words from i and the new words
// from j.
//
// Whole, the table takes n x m cells. This finds the same walk in linear
// space: it works out where the walk first reaches the middle old word and
// solves both halves on their own, since a walk through a known point makes
// the same choices inside the box that ends there.
class Matcher
{
public:
    Matcher(const std::vector<int> &oldWords, const std::vector<int> &newWords)
        : m_old(oldWords)
        , m_new(newWords)
        , m_row(newWords.size() + 1)
        , m_below(newWords.size() + 1)
        , m_step(newWords.size() + 1)
        , m_reach(newWords.size() + 1)
    {}

    QList<std::pair<qsizetype, qsizetype>> matches()
    {
        m_matches.clear();
        walk(0, qsizetype(m_old.size()), 0, qsizetype(m_new.size()));
        return m_matches;
    }

private:
    // The walk over old words [i0, i1) and new words [j0, j1).
    void walk(qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1)
    {
        // Equal first words always match.
        while (i0 < i1 && j0 < j1 && m_old[i0] == m_new[j0])
            m_matches.append({i0++, j0++});
        if (i0 == i1 || j0 == j1)
            return;
        if (i1 - i0 == 1) {
            // One old word: L never drops before its first match, so the
            // walk passes new words up to it.
            const auto found = std::find(m_new.begin() + j0, m_new.begin() + j1, m_old[i0]);
            if (found != m_new.begin() + j1)
                m_matches.append({i0, qsizetype(found - m_new.begin())});
            return;
        }
        const qsizetype middle = i0 + (i1 - i0) / 2;
        const qsizetype crossing = reachedAt(i0, i1, j0, j1, middle);
        walk(i0, middle, j0, crossing);
        walk(middle, i1, crossing, j1);
    }

    // The new-word position at which the walk from (i0, j0) first reaches
    // old word `middle`. Rows of L are made bottom-up, two at a time; above
    // the middle, m_reach[j] follows the walk from (row, j) down to the
    // middle row, composed one row at a time.
    qsizetype reachedAt(qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1, qsizetype middle)
    {
        const qsizetype width = j1 - j0;
        int *below = m_below.data();
        int *row = m_row.data();
        std::fill(below, below + width + 1, 0);
        for (qsizetype j = 0; j <= width; ++j)
            m_reach[j] = j;

        for (qsizetype i = i1 - 1; i >= i0; --i) {
            const int word = m_old[i];
            const int *newWords = m_new.data() + j0;
            row[width] = 0;
            for (qsizetype j = width - 1; j >= 0; --j)
                row[j] = word == newWords[j] ? below[j + 1] + 1 : std::max(below[j], row[j + 1]);

            if (i < middle) {
                // Where the walk entering this row at j enters the next one.
                m_step[width] = width;
                for (qsizetype j = width - 1; j >= 0; --j) {
                    if (word == newWords[j])
                        m_step[j] = j + 1;
                    else if (row[j] > row[j + 1])
                        m_step[j] = j;
                    else
                        m_step[j] = m_step[j + 1];
                }
                // m_step[j] >= j, so ascending reads only entries not yet replaced.
                for (qsizetype j = 0; j <= width; ++j)
                    m_reach[j] = m_reach[m_step[j]];
            }
            std::swap(row, below);
        }
        return j0 + m_reach[0];
    }

    const std::vector<int> &m_old;
    const std::vector<int> &m_new;
    std::vector<int> m_row;
    std::vector<int> m_below;
    std::vector<qsizetype> m_step;
    std::vector<qsizetype> m_reach;
    QList<std::pair<qsizetype, qsizetype>> m_matches;
};

Change run(qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1)
{
    const Change::Kind kind = i0 == i1 ? Change::Kind::added
                              : j0 == j1 ? Change::Kind::removed
                                         : Change::Kind::changed;
    return {{i0, i1}, {j0, j1}, kind};
}

} // namespace

QString Change::rawValue(Kind kind)
{
    return kinds.name(kind);
}

std::optional<Change::Kind> Change::kindFromRaw(QStringView raw)
{
    return kinds.from(raw);
}

QStringList words(const QString &text)
{
    QStringList found;
    Graphemes characters(text);
    qsizetype start = -1;
    qsizetype at = 0;
    for (QStringView character = characters.next(); !character.isEmpty(); character = characters.next()) {
        if (isBlank(character)) {
            if (start >= 0)
                found.append(text.sliced(start, at - start));
            start = -1;
        } else if (start < 0) {
            start = at;
        }
        at += character.size();
    }
    if (start >= 0)
        found.append(text.sliced(start));
    return found;
}

QList<Change> diff(const QStringList &oldWords, const QStringList &newWords)
{
    const qsizetype n = oldWords.size();
    const qsizetype m = newWords.size();
    qint64 cells = 0;
    if (__builtin_mul_overflow(qint64(n), qint64(m), &cells) || cells > largestTable) {
        const bool same = n == m && std::equal(oldWords.cbegin(), oldWords.cend(), newWords.cbegin(), sameWord);
        return same ? QList<Change>{} : QList<Change>{run(0, n, 0, m)};
    }
    if (n == 0 || m == 0)
        return n == m ? QList<Change>{} : QList<Change>{run(0, n, 0, m)};

    const Numbered lists = numbered(oldWords, newWords);
    QList<Change> changes;
    qsizetype i = 0;
    qsizetype j = 0;
    for (const auto &[matchedOld, matchedNew] : Matcher(lists.oldWords, lists.newWords).matches()) {
        if (i < matchedOld || j < matchedNew)
            changes.append(run(i, matchedOld, j, matchedNew));
        i = matchedOld + 1;
        j = matchedNew + 1;
    }
    if (i < n || j < m)
        changes.append(run(i, n, j, m));
    return changes;
}

} // namespace HarbrixKit::WordDiff
