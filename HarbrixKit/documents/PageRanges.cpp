/*
 * Parses a page selection such as "1-3, 7" into 1-based inclusive ranges, checked against the page
 * count. Each problem throws a Failure carrying a PageRangeError: empty text, an unreadable item,
 * a page out of range or a backwards range. Items split on commas, then on a hyphen. En and em
 * dashes are read as hyphens.
 */
#include "HarbrixKit/documents/PageRanges.h"

#include "HarbrixKit/documents/Graphemes.h"
#include "HarbrixKit/utilities/Failure.h"

#include <limits>

namespace HarbrixKit::PageRanges {

namespace {

QStringView trimmed(QStringView text)
{
    return Graphemes::trimmed(text, Graphemes::Blank::spaces);
}

// A decimal page number with an optional "+"; overflow is unreadable.
qint64 pageNumber(QStringView piece, const QString &item, qint64 pageCount)
{
    // Only ASCII digits after one optional '+' are accepted, so "-3", "3a" and "+" are unreadable.
    QStringView digits = trimmed(piece);
    if (digits.startsWith(u'+'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        throw Failure(PageRangeError::unreadable(item));
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            throw Failure(PageRangeError::unreadable(item));
        const int digit = c.unicode() - u'0';
        // Tests whether number * 10 + digit would pass qint64 max before computing it, so an
        // over-long number counts as unreadable instead of wrapping.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            throw Failure(PageRangeError::unreadable(item));
        number = number * 10 + digit;
    }
    // A readable 0, or a page past the count, is reported as out of range rather than unreadable.
    if (number < 1 || number > pageCount)
        throw Failure(PageRangeError::outOfRange(number, pageCount));
    return number;
}

PageRange range(const QString &item, qint64 pageCount)
{
    // "4-" runs to the last page. "-4" has an empty first piece and is unreadable, as is "1-2-3"
    // with three pieces.
    const QList<QStringView> pieces = QStringView(item).split(u'-');
    if (pieces.size() == 1) {
        const qint64 page = pageNumber(pieces[0], item, pageCount);
        return {page, page};
    }
    if (pieces.size() > 2)
        throw Failure(PageRangeError::unreadable(item));
    const qint64 first = pageNumber(pieces[0], item, pageCount);
    const qint64 last = trimmed(pieces[1]).isEmpty() ? pageCount : pageNumber(pieces[1], item, pageCount);
    if (last < first)
        throw Failure(PageRangeError::backwards(first, last));
    return {first, last};
}

} // namespace

QList<PageRange> parse(const QString &text, qint64 pageCount)
{
    // Dashes are replaced before splitting, so "2–5" reads like "2-5".
    QString normal = text;
    normal.replace(u'\u2013', u'-').replace(u'\u2014', u'-');

    QStringList items;
    // Empty items are skipped, so "3,,5" gives two ranges, while " , " leaves none and throws
    // `empty`. Ranges come back in item order, neither sorted nor merged.
    for (const QStringView piece : QStringView(normal).split(u',')) {
        const QStringView item = trimmed(piece);
        if (!item.isEmpty())
            items.append(item.toString());
    }
    if (items.isEmpty())
        throw Failure(PageRangeError::empty());

    QList<PageRange> ranges;
    ranges.reserve(items.size());
    for (const QString &item : items)
        ranges.append(range(item, pageCount));
    return ranges;
}

// A count of 0 or below gives an empty list.
QList<PageRange> everyPage(qint64 count)
{
    QList<PageRange> ranges;
    for (qint64 page = 1; page <= count; ++page)
        ranges.append({page, page});
    return ranges;
}

// A single page prints as "7", and a span as "2-5", the form `parse` reads back.
QString label(const PageRange &range)
{
    if (range.first == range.last)
        return QString::number(range.first);
    return QStringLiteral("%1-%2").arg(range.first).arg(range.last);
}

} // namespace HarbrixKit::PageRanges
