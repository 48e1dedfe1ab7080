#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Rebuilds readable paragraphs from the positioned lines taken out of a PDF
// page. Lengths are in points with y growing upward, so a line's top is
// above its bottom and later lines have smaller values.
namespace HarbrixKit {

struct ParagraphSettings
{
    // How far apart two lines may be and still join, as a line pitch in line
    // heights: the blank space may be at most (gap - 1) heights plus 0.5 pt.
    double gap = 1.45;
    bool joinHyphens = true; // mend a word broken by a hyphen at a line end
    bool keepLines = false;  // every line a paragraph of its own

    bool operator==(const ParagraphSettings &) const = default;

    // Keys "gap", "joinHyphens", "keepLines", all required; decoding throws
    // JSONDecodeError.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static ParagraphSettings fromJson(const QJsonObject &object);
};

struct TextLine
{
    QString text; // as extracted, surrounding white space included
    double top = 0;
    double bottom = 0;
    double left = 0;
    double size = 0; // type size

    bool operator==(const TextLine &) const = default;
};

struct Paragraph
{
    QString text;
    double size = 0; // the type size of its first line
    bool heading = false; // set in at least 1.3 times the median line size

    bool operator==(const Paragraph &) const = default;
};

namespace Paragraphs {

// The lines in reading order (never re-sorted by position) become
// paragraphs: blank lines dropped, lines joined with single spaces.
[[nodiscard]] QList<Paragraph> join(const QList<TextLine> &lines, const ParagraphSettings &settings);

} // namespace Paragraphs

} // namespace HarbrixKit
