#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// PDF page labels: a document's pages fall into runs, each numbering its
// pages in one style after an optional prefix, from a first number. Pages
// are 0-based indexes; a run covers its start page and every later page up
// to the next run.
namespace HarbrixKit {

struct PageLabelRange
{
    enum class Style { numbers, romanUpper, romanLower, lettersUpper, lettersLower, none };

    qint64 startPage = 0;
    Style style = Style::numbers;
    QString prefix;
    qint64 firstNumber = 1;

    // A first number below 1 is raised to 1 here; decoding keeps what was
    // stored.
    PageLabelRange(qint64 startPage, Style style, const QString &prefix, qint64 firstNumber);

    bool operator==(const PageLabelRange &) const = default;

    [[nodiscard]] static QString rawValue(Style style);
    [[nodiscard]] static std::optional<Style> styleFromRaw(QStringView raw);
    [[nodiscard]] static QList<Style> allStyles();
    // The style's name in a PDF page-label dictionary; none for `none`.
    [[nodiscard]] static std::optional<QString> pdfName(Style style);

    // Keys "startPage", "style", "prefix", "firstNumber", all required;
    // decoding throws JSONDecodeError.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static PageLabelRange fromJson(const QJsonObject &object);
};

size_t qHash(const PageLabelRange &range, size_t seed = 0);

namespace PageLabels {

// The label of a 0-based page from the runs as given (not normalised): the
// run with the greatest start page not after it, the first of equals.
// None when no run covers the page, or when its number would not fit in
// 64 bits.
[[nodiscard]] std::optional<QString> label(qint64 page, const QList<PageLabelRange> &ranges);

// The runs that start inside the document, the last of any with the same
// start page, with a plain decimal run added at page 0 when none starts
// there, sorted by start page.
[[nodiscard]] QList<PageLabelRange> normalized(const QList<PageLabelRange> &ranges, qint64 pageCount);

[[nodiscard]] QString number(qint64 number, PageLabelRange::Style style);
// Upper-case roman numerals for 1 through 3999, decimal otherwise.
[[nodiscard]] QString roman(qint64 number);
// A to Z, then AA to ZZ, and so on; empty for 0 and below. A number whose
// label would run past 1,000 letters is written in decimal instead.
[[nodiscard]] QString letters(qint64 number);

} // namespace PageLabels

} // namespace HarbrixKit
