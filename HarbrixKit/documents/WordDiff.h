#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Word-by-word comparison of an old and a new text, for showing what
// changed between two versions of a document.
namespace HarbrixKit::WordDiff {

// Half-open range of word indexes.
struct Range
{
    qsizetype lower = 0;
    qsizetype upper = 0;

    [[nodiscard]] bool isEmpty() const { return lower == upper; }
    bool operator==(const Range &) const = default;
};

// One run of differing words between two matched ones.
struct Change
{
    enum class Kind { added, removed, changed };

    Range oldWords; // empty for an addition
    Range newWords; // empty for a removal
    Kind kind = Kind::changed;

    bool operator==(const Change &) const = default;

    [[nodiscard]] static QString rawValue(Kind kind);
    [[nodiscard]] static std::optional<Kind> kindFromRaw(QStringView raw);
};

// The text split at every white-space character, empty pieces dropped.
[[nodiscard]] QStringList words(const QString &text);

// The runs that differ, by position, following the longest common
// subsequence of the two lists; words are equal when they are the same text
// in any normalisation form. Lists whose counts multiply past 4,000,000
// come out as one change over both wholes (none when they are equal).
[[nodiscard]] QList<Change> diff(const QStringList &oldWords, const QStringList &newWords);

} // namespace HarbrixKit::WordDiff
