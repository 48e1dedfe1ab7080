#pragma once

#include "HarbrixKit/documents/PageMark.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <utility>

// What a stamping tool computes for its marks: the pages a mark goes on,
// its text with the tokens filled, Bates numbers, which lines are numbered
// and where a mark's box sits on the page.
namespace HarbrixKit::PageMarks {

// The 0-based pages of the mark's page selection, ascending, each once;
// every page when it is blank, none when it cannot be read.
[[nodiscard]] std::optional<QList<qint64>> pages(const PageMark &mark, qint64 count);

// Replaces "{page}" (the label, else index + 1), then "{pages}", "{date}"
// and "{file}", each pass working on the result of the one before.
[[nodiscard]] QString text(const QString &text, qint64 index, qint64 count, const QString &date,
                           const QString &file, const std::optional<QString> &label);

// prefix, start + nth padded with zeros to `digits` (at most 12), suffix.
[[nodiscard]] QString bates(const QString &prefix, qint64 digits, qint64 start, const QString &suffix,
                            qint64 nth);

// (line index on the page, line number) for each numbered line. Lines whose
// number would not fit in 64 bits get none.
[[nodiscard]] QList<std::pair<qint64, qint64>> lineNumbers(qint64 lines, qint64 every, bool restart,
                                                           qint64 before);

// Where the lower-left corner of a width x height box goes on the page.
[[nodiscard]] QPointF origin(PageMark::Slot slot, double width, double height, double pageWidth,
                             double pageHeight, double margin);

} // namespace HarbrixKit::PageMarks
