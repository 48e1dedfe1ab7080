#pragma once

#include <QList>
#include <QString>

// Page selections such as "1-3, 7, 10-", pages numbered from 1.
namespace HarbrixKit {

// Why a page selection cannot be read. Carries no user text: callers word it.
struct PageRangeError
{
    enum class Kind {
        unreadable, // `item` is not a page number or a range of them
        outOfRange, // `page` lies outside 1 through `count`
        backwards,  // the range `first`-`last` ends before it starts
        empty,      // the text holds no item at all
    };

    Kind kind = Kind::empty;
    QString item;
    qint64 page = 0;
    qint64 count = 0;
    qint64 first = 0;
    qint64 last = 0;

    [[nodiscard]] static PageRangeError unreadable(const QString &item) { return {Kind::unreadable, item}; }
    [[nodiscard]] static PageRangeError outOfRange(qint64 page, qint64 count)
    {
        return {Kind::outOfRange, {}, page, count};
    }
    [[nodiscard]] static PageRangeError backwards(qint64 first, qint64 last)
    {
        return {Kind::backwards, {}, 0, 0, first, last};
    }
    [[nodiscard]] static PageRangeError empty() { return {}; }

    bool operator==(const PageRangeError &) const = default;
};

// A closed range of pages, first <= last.
struct PageRange
{
    qint64 first = 1;
    qint64 last = 1;

    bool operator==(const PageRange &) const = default;
};

namespace PageRanges {

// The ranges in the order typed, neither sorted nor merged. Throws
// Failure<PageRangeError> at the first item that cannot be read.
[[nodiscard]] QList<PageRange> parse(const QString &text, qint64 pageCount);
// One single-page range per page; empty for a count of 0 or less.
[[nodiscard]] QList<PageRange> everyPage(qint64 count);
// "4" for a single page, "2-9" otherwise.
[[nodiscard]] QString label(const PageRange &range);

} // namespace PageRanges

} // namespace HarbrixKit
