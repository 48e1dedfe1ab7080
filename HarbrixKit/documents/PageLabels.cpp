/*
 * Turns PDF page-label runs into the label text of a page. `label` picks the run that covers a
 * page and adds the page's offset within the run to the run's first number. `number` then formats
 * that value in the run's style, through `roman` or `letters`. `normalized` tidies a run list for
 * a document of known size. The JSON and raw-name functions store a style by its name from one
 * table.
 */
#include "HarbrixKit/documents/PageLabels.h"

#include "HarbrixKit/documents/RawNames.h"
#include "HarbrixKit/store/JSONValue.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace HarbrixKit {

namespace {

using Style = PageLabelRange::Style;

// Pairs each style with the name used by `rawValue`, `styleFromRaw`, `allStyles` and the "style"
// key of the JSON form.
constexpr RawNames<Style, 6> styles{"PageLabelRange.Style"_L1,
                                    {{{Style::numbers, "numbers"_L1},
                                      {Style::romanUpper, "romanUpper"_L1},
                                      {Style::romanLower, "romanLower"_L1},
                                      {Style::lettersUpper, "lettersUpper"_L1},
                                      {Style::lettersLower, "lettersLower"_L1},
                                      {Style::none, "none"_L1}}}};

// A letter label repeats its letter (number - 1) / 26 + 1 times; a bound
// keeps a number read from a document from sizing the text.
constexpr qint64 mostLetters = 1000;

} // namespace

// A firstNumber of 0 or -5 becomes 1 here, so labels built from a constructed run never start
// below 1.
PageLabelRange::PageLabelRange(qint64 startPage, Style style, const QString &prefix, qint64 firstNumber)
    : startPage(startPage)
    , style(style)
    , prefix(prefix)
    , firstNumber(std::max<qint64>(firstNumber, 1))
{}

QString PageLabelRange::rawValue(Style style)
{
    return styles.name(style);
}

std::optional<PageLabelRange::Style> PageLabelRange::styleFromRaw(QStringView raw)
{
    return styles.from(raw);
}

QList<PageLabelRange::Style> PageLabelRange::allStyles()
{
    return styles.all();
}

// `none` has no letter here. Its run's labels come out as the prefix alone, because `number`
// returns empty text for it.
std::optional<QString> PageLabelRange::pdfName(Style style)
{
    switch (style) {
    case Style::numbers: return u"D"_s;
    case Style::romanUpper: return u"R"_s;
    case Style::romanLower: return u"r"_s;
    case Style::lettersUpper: return u"A"_s;
    case Style::lettersLower: return u"a"_s;
    case Style::none: break;
    }
    return std::nullopt;
}

QJsonObject PageLabelRange::toJson() const
{
    return {{u"startPage"_s, startPage},
            {u"style"_s, styles.encode(style)},
            {u"prefix"_s, prefix},
            {u"firstNumber"_s, firstNumber}};
}

// The constructor is given 1 so that its clamp does nothing. The stored firstNumber is then set
// directly, so a stored 0 or negative number survives a round trip.
PageLabelRange PageLabelRange::fromJson(const QJsonObject &object)
{
    PageLabelRange range(JSONValue::integer(object, u"startPage"_s),
                         styles.decode(object.value(u"style"_s)),
                         JSONValue::string(object, u"prefix"_s),
                         1);
    range.firstNumber = JSONValue::integer(object, u"firstNumber"_s);
    return range;
}

// Hashes the same four fields that the defaulted operator== compares, so equal runs hash equal.
size_t qHash(const PageLabelRange &range, size_t seed)
{
    return qHashMulti(seed, range.startPage, int(range.style), range.prefix, range.firstNumber);
}

namespace PageLabels {

// A plain scan with no sorting needed. The strict > keeps the first of runs with equal start
// pages. For runs starting at 0 (romanLower, first 1) and 4 (numbers, first 1), page 2 gives 2 + 1
// = "iii" and page 6 gives 6 - 4 + 1 = "3". A page before every run, such as -1, finds none.
std::optional<QString> label(qint64 page, const QList<PageLabelRange> &ranges)
{
    const PageLabelRange *chosen = nullptr;
    for (const PageLabelRange &range : ranges) {
        if (range.startPage <= page && (!chosen || range.startPage > chosen->startPage))
            chosen = &range;
    }
    if (!chosen)
        return std::nullopt;
    qint64 offset = 0;
    qint64 value = 0;
    // The offset and value are both checked, since a start page or first number read from a
    // document can lie near either end of the 64-bit range.
    if (__builtin_sub_overflow(page, chosen->startPage, &offset)
        || __builtin_add_overflow(offset, chosen->firstNumber, &value)) {
        return std::nullopt;
    }
    return chosen->prefix + number(value, chosen->style);
}

// With no page count, only runs at page 0 are kept. For pageCount 10 and runs starting at 3 (a),
// 12 and 3 (b): 12 is dropped, both 3s survive filtering, and no run starts at 0. The result is a
// default decimal run at 0, then 3 (b).
QList<PageLabelRange> normalized(const QList<PageLabelRange> &ranges, qint64 pageCount)
{
    QList<PageLabelRange> inside;
    for (const PageLabelRange &range : ranges) {
        if (pageCount > 0 ? range.startPage >= 0 && range.startPage < pageCount : range.startPage == 0)
            inside.append(range);
    }
    // A stable sort keeps runs with the same start page in list order, so
    // the last of each group is the one that stays.
    std::stable_sort(inside.begin(), inside.end(), [](const PageLabelRange &a, const PageLabelRange &b) {
        return a.startPage < b.startPage;
    });
    QList<PageLabelRange> kept;
    // Page 0 must always be covered, so every page in the document gets a label.
    if (inside.isEmpty() || inside.first().startPage != 0)
        kept.append(PageLabelRange(0, Style::numbers, {}, 1));
    for (qsizetype i = 0; i < inside.size(); ++i) {
        // Keeps an entry only when the next one starts on a later page, so of equal starts only
        // the last remains.
        if (i + 1 == inside.size() || inside[i + 1].startPage != inside[i].startPage)
            kept.append(inside[i]);
    }
    return kept;
}

QString number(qint64 value, Style style)
{
    switch (style) {
    case Style::numbers: return QString::number(value);
    case Style::romanUpper: return roman(value);
    case Style::romanLower: return roman(value).toLower();
    case Style::lettersUpper: return letters(value);
    case Style::lettersLower: return letters(value).toLower();
    case Style::none: break;
    }
    return {};
}

QString roman(qint64 value)
{
    // Values of 0 or below, and 4000 or more, fall back to decimal text.
    if (value < 1 || value > 3999)
        return QString::number(value);
    static constexpr std::pair<int, QLatin1StringView> numerals[] = {
        {1000, "M"_L1}, {900, "CM"_L1}, {500, "D"_L1}, {400, "CD"_L1}, {100, "C"_L1}, {90, "XC"_L1},
        {50, "L"_L1},   {40, "XL"_L1},  {10, "X"_L1},  {9, "IX"_L1},   {5, "V"_L1},   {4, "IV"_L1},
        {1, "I"_L1}};
    QString text;
    // Greedy subtraction from the largest amount down. 1994 takes M (994 left), CM (94), XC (4),
    // IV, giving "MCMXCIV". The two-letter pairs are what prevent forms like "IIII".
    for (const auto &[amount, letters] : numerals) {
        for (; value >= amount; value -= amount)
            text.append(letters);
    }
    return text;
}

QString letters(qint64 value)
{
    if (value <= 0)
        return {};
    // 28 gives (27 / 26) + 1 = 2 repeats of letter 27 % 26 = 1, 'B', so "BB". 26 gives one 'Z'.
    // Any value of 26001 or more needs over 1000 repeats and is written in decimal.
    const qint64 repeats = (value - 1) / 26 + 1;
    if (repeats > mostLetters)
        return QString::number(value);
    return QString(repeats, QChar(char16_t(u'A' + (value - 1) % 26)));
}

} // namespace PageLabels

} // namespace HarbrixKit
