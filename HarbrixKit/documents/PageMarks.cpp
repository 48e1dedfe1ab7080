/*
 * Computes what stamping needs for each mark. `pages` expands a mark's page selection into sorted,
 * unique 0-based indexes. `text` and `bates` fill in strings, `lineNumbers` picks which lines get
 * numbers, and `origin` places a box by its slot. A 128-bit integer carries sums that can leave 64
 * bits, so they print in full.
 */
#include "HarbrixKit/documents/PageMarks.h"

#include "HarbrixKit/documents/Graphemes.h"
#include "HarbrixKit/documents/PageRanges.h"
#include "HarbrixKit/utilities/Failure.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace HarbrixKit::PageMarks {

namespace {

// Sums here may leave 64 bits (a Bates start near the limit); they are
// written out whole rather than wrapped.
__extension__ using Wide = __int128;
__extension__ using WideUnsigned = unsigned __int128;

// Values that fit in qint64 use QString::number. Larger ones are built digit by digit from the
// least significant end. Negating as unsigned also works for the most negative value. For example,
// qint64 max + 1 prints as 9223372036854775808.
QString decimal(Wide value)
{
    if (value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max())
        return QString::number(qint64(value));
    const bool negative = value < 0;
    WideUnsigned rest = negative ? -WideUnsigned(value) : WideUnsigned(value);
    QString digits;
    while (rest > 0) {
        digits.prepend(QChar(char16_t(u'0' + int(rest % 10))));
        rest /= 10;
    }
    return negative ? u'-' + digits : digits;
}

} // namespace

std::optional<QList<qint64>> pages(const PageMark &mark, qint64 count)
{
    // Only spaces and tabs are trimmed, so a selection of nothing but spaces still means every
    // page.
    const QStringView selection = Graphemes::trimmed(mark.pages, Graphemes::Blank::spaces);
    QList<qint64> indexes;
    if (selection.isEmpty()) {
        for (qint64 index = 0; index < count; ++index)
            indexes.append(index);
        return indexes;
    }

    QList<PageRange> ranges;
    try {
        ranges = PageRanges::parse(selection.toString(), count);
    } catch (const Failure<PageRangeError> &) {
        // Any parse error, whether empty, unreadable, out of range or backwards, leaves the mark
        // with no pages rather than a partial list.
        return std::nullopt;
    }
    // Merged before they are walked, so repeats and overlaps cost nothing.
    std::sort(ranges.begin(), ranges.end(), [](const PageRange &a, const PageRange &b) {
        return a.first < b.first;
    });
    qint64 done = 0; // every page up to this one is listed
    for (const PageRange &range : ranges) {
        if (range.last <= done)
            continue;
        // Counted so that a range ending on the largest page cannot overflow.
        for (qint64 page = std::max(range.first, done + 1);; ++page) {
            indexes.append(page - 1);
            if (page == range.last)
                break;
        }
        done = range.last;
    }
    return indexes;
}

QString text(const QString &text, qint64 index, qint64 count, const QString &date, const QString &file,
             const std::optional<QString> &label)
{
    QString filled = text;
    // index + 1 is summed in 128 bits, so an index of qint64 max prints as one past it instead of
    // wrapping.
    filled.replace(u"{page}"_s, label ? *label : decimal(Wide(index) + 1));
    filled.replace(u"{pages}"_s, QString::number(count));
    filled.replace(u"{date}"_s, date);
    filled.replace(u"{file}"_s, file);
    return filled;
}

QString bates(const QString &prefix, qint64 digits, qint64 start, const QString &suffix, qint64 nth)
{
    // With start 100, nth 4 and digits 6, the number is "104" and 6 - 3 = 3 zeros lead, giving
    // "000104". A number already wider than the width gets no zeros. A digits value above 12 pads
    // only to 12.
    const QString number = decimal(Wide(start) + nth);
    const qint64 width = std::min<qint64>(digits, 12);
    const qint64 zeros = std::max<qint64>(width - number.size(), 0);
    return prefix + QString(zeros, u'0') + number + suffix;
}

QList<std::pair<qint64, qint64>> lineNumbers(qint64 lines, qint64 every, bool restart, qint64 before)
{
    // An `every` of 0, 1 or below numbers every line.
    const qint64 step = every > 1 ? every : 1;
    const qint64 base = restart ? 0 : before;
    QList<std::pair<qint64, qint64>> numbered;
    for (qint64 line = 0; line < lines; ++line) {
        qint64 number = 0;
        // Once base + line + 1 overflows, every later line would too, so the loop stops there.
        if (__builtin_add_overflow(base, line + 1, &number))
            break;
        if (number % step == 0)
            numbered.append({line, number});
    }
    return numbered;
}

// y grows upward from the page's bottom edge, so top rows sit at pageHeight - margin - height.
// `middle` ignores the margin and centres on both axes. A 100 x 20 box on a 612 x 792 page with
// margin 36 gets (476, 36) at bottomRight.
QPointF origin(PageMark::Slot slot, double width, double height, double pageWidth, double pageHeight,
               double margin)
{
    const double left = margin;
    const double center = (pageWidth - width) / 2;
    const double right = pageWidth - margin - width;
    const double top = pageHeight - margin - height;
    const double bottom = margin;
    switch (slot) {
    case PageMark::Slot::topLeft: return {left, top};
    case PageMark::Slot::topCenter: return {center, top};
    case PageMark::Slot::topRight: return {right, top};
    case PageMark::Slot::middle: return {center, (pageHeight - height) / 2};
    case PageMark::Slot::bottomLeft: return {left, bottom};
    case PageMark::Slot::bottomCenter: return {center, bottom};
    case PageMark::Slot::bottomRight: return {right, bottom};
    }
    // Reached only for a value outside the enum's seven slots.
    return {left, bottom};
}

} // namespace HarbrixKit::PageMarks
