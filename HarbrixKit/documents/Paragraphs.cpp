/*
 * Rebuilds paragraphs from lines in reading order. join drops lines that are blank after trimming
 * spaces and sets a heading threshold from the median type size of the rest. It then keeps one
 * open paragraph, which each line either extends or closes when continues() says the line does not
 * fit. Joined text gets a single space, or nothing where a line-end hyphen meets a lowercase
 * letter.
 */
#include "HarbrixKit/documents/Paragraphs.h"

#include "HarbrixKit/documents/Graphemes.h"
#include "HarbrixKit/store/JSONValue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace HarbrixKit {

namespace {

constexpr double distanceSlack = 0.5;
constexpr double leastLineHeight = 1;
constexpr double sizeTolerance = 0.15;
constexpr double leastSizeTolerance = 1;
constexpr double indentLimit = 1.2;
constexpr double headingRatio = 1.3;

// Code points with the Unicode Lowercase property that are not lowercase
// letters (Other_Lowercase).
constexpr std::pair<char32_t, char32_t> otherLowercase[] = {
    {0xAA, 0xAA},       {0xBA, 0xBA},       {0x2B0, 0x2B8},   {0x2C0, 0x2C1},   {0x2E0, 0x2E4},
    {0x345, 0x345},     {0x37A, 0x37A},     {0x1D2C, 0x1D6A}, {0x1D78, 0x1D78}, {0x1D9B, 0x1DBF},
    {0x2071, 0x2071},   {0x207F, 0x207F},   {0x2090, 0x209C}, {0x2170, 0x217F}, {0x24D0, 0x24E9},
    {0x2C7C, 0x2C7D},   {0xA69C, 0xA69D},   {0xA770, 0xA770}, {0xA7F8, 0xA7F9}, {0xAB5C, 0xAB5F},
    {0x10780, 0x10780}, {0x10783, 0x10785}, {0x10787, 0x107B0}, {0x107B2, 0x107BA},
};

bool hasLowercaseProperty(char32_t code)
{
    if (QChar::category(code) == QChar::Letter_Lowercase)
        return true;
    return std::any_of(std::begin(otherLowercase), std::end(otherLowercase), [code](const auto &range) {
        return code >= range.first && code <= range.second;
    });
}

// Takes one grapheme. A single code point counts by its Unicode lowercase property. A longer
// cluster, such as a letter with a combining accent, counts when lowering leaves it unchanged and
// raising changes it, so digits and punctuation do not.
bool isLowercase(QStringView character)
{
    const QList<uint> codes = character.toUcs4();
    if (codes.size() == 1 && hasLowercaseProperty(codes.first()))
        return true;
    return character.toString().toLower() == character && character.toString().toUpper() != character;
}

// size stays the first line's type size as lines join, while previous is the last line joined, the
// one the next line is measured against.
struct Open
{
    QString text;
    double size = 0;
    TextLine previous;
};

bool continues(const Open &paragraph, const TextLine &line, double gap)
{
    const TextLine &previous = paragraph.previous;
    const double height = std::max(previous.top - previous.bottom, leastLineHeight);
    const double space = previous.bottom - line.top;
    const double indent = line.left - previous.left;
    // space is previous.bottom minus line.top because y grows upward. With gap 1.45 and a 10 pt
    // line, the blank space may be at most 0.45 × 10 + 0.5 = 5 pt.
    const bool near = space <= (gap - 1) * height + distanceSlack;
    // The tolerance is 15% of the paragraph size but at least 1 pt. A 12 pt paragraph accepts
    // lines strictly between 10.2 and 13.8 pt.
    const bool sameSize = std::abs(paragraph.size - line.size)
                          < std::max(sizeTolerance * paragraph.size, leastSizeTolerance);
    // Only a step to the right of more than 1.2 line heights breaks; an outdent or a NaN indent
    // counts as aligned.
    const bool aligned = !(indent > indentLimit * height);
    return near && sameSize && aligned;
}

} // namespace

QJsonObject ParagraphSettings::toJson() const
{
    return {{u"gap"_s, gap}, {u"joinHyphens"_s, joinHyphens}, {u"keepLines"_s, keepLines}};
}

ParagraphSettings ParagraphSettings::fromJson(const QJsonObject &object)
{
    return {JSONValue::number(object, u"gap"_s),
            JSONValue::boolean(object, u"joinHyphens"_s),
            JSONValue::boolean(object, u"keepLines"_s)};
}

namespace Paragraphs {

QList<Paragraph> join(const QList<TextLine> &lines, const ParagraphSettings &settings)
{
    QList<std::pair<const TextLine *, QString>> kept;
    for (const TextLine &line : lines) {
        const QStringView text = Graphemes::trimmed(line.text, Graphemes::Blank::spaces);
        if (!text.isEmpty())
            kept.append({&line, text.toString()});
    }
    if (kept.isEmpty())
        return {};

    QList<double> sizes;
    for (const auto &entry : kept)
        sizes.append(entry.first->size);
    std::sort(sizes.begin(), sizes.end());
    // For an even count, sizes[n/2] is the upper middle. Sizes 10, 10, 12, 20 give 12, so
    // paragraphs whose first line is 15.6 pt or more become headings.
    const double threshold = headingRatio * sizes[sizes.size() / 2];

    QList<Paragraph> paragraphs;
    auto close = [&](const Open &paragraph) {
        paragraphs.append({paragraph.text, paragraph.size, paragraph.size >= threshold});
    };
    Open open{kept.first().second, kept.first().first->size, *kept.first().first};
    for (qsizetype i = 1; i < kept.size(); ++i) {
        const TextLine &line = *kept[i].first;
        const QString &text = kept[i].second;
        if (settings.keepLines || !continues(open, line, settings.gap)) {
            close(open);
            open = {text, line.size, line};
            continue;
        }
        // "exam-" then "ple" gives "example". Before a capital or a digit, the hyphen stays and a
        // space is added. chop(1) removes just the one-unit hyphen.
        if (settings.joinHyphens && Graphemes::last(open.text) == u"-" && isLowercase(Graphemes::first(text))) {
            open.text.chop(1);
            open.text.append(text);
        } else {
            open.text.append(u' ').append(text);
        }
        open.previous = line;
    }
    // kept is not empty here, so at least one paragraph is always returned.
    close(open);
    return paragraphs;
}

} // namespace Paragraphs

} // namespace HarbrixKit
