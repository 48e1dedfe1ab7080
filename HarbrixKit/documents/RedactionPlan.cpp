/*
 * Keeps a redaction plan's page boxes and search terms and answers questions about them. Boxes are
 * stored exactly as passed, and boxes that are too small are refused. Terms are trimmed and kept
 * in their first spelling. They are compared through fold() in add() and matches(), while remove()
 * and equality compare unfolded text.
 */
#include "HarbrixKit/documents/RedactionPlan.h"

#include "HarbrixKit/documents/Graphemes.h"

#include <algorithm>
#include <cmath>

namespace HarbrixKit {

namespace {

bool usable(double length)
{
    return std::abs(length) >= 1; // false for NaN too
}

// The same area with a positive width and height.
QRectF standardized(const QRectF &box)
{
    // A negative length moves the origin back by it: x 10 with width -4 becomes x 6 with width 4.
    return QRectF(box.width() < 0 ? box.x() + box.width() : box.x(),
                  box.height() < 0 ? box.y() + box.height() : box.y(),
                  std::abs(box.width()),
                  std::abs(box.height()));
}

bool sameArea(const QRectF &a, const QRectF &b)
{
    const QRectF x = standardized(a);
    const QRectF y = standardized(b);
    // Exact double comparison, so areas differing by any rounding are not the same.
    return x.x() == y.x() && x.y() == y.y() && x.width() == y.width() && x.height() == y.height();
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    // The plain comparison settles the common case before both strings are decomposed.
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

} // namespace

bool RedactionPlan::Mark::operator==(const Mark &other) const
{
    return page == other.page && sameArea(box, other.box);
}

bool RedactionPlan::operator==(const RedactionPlan &other) const
{
    // Both lists compare in order, and std::equal with four iterators also requires equal lengths.
    // The same terms added in another order make plans unequal.
    return m_marks == other.m_marks
           && std::equal(m_terms.cbegin(), m_terms.cend(), other.m_terms.cbegin(), other.m_terms.cend(),
                         canonicallyEqual);
}

void RedactionPlan::add(qint64 page, const QRectF &box)
{
    if (!usable(box.width()) || !usable(box.height()))
        return;
    // The box is stored unstandardized; boxes() hands it back with its original signs.
    m_marks.append({page, box});
}

void RedactionPlan::remove(qsizetype index)
{
    // An index out of range is ignored rather than asserted.
    if (index >= 0 && index < m_marks.size())
        m_marks.removeAt(index);
}

void RedactionPlan::removeAll()
{
    m_marks.clear();
    m_terms.clear();
}

void RedactionPlan::add(const QString &term)
{
    const QString trimmed = Graphemes::trimmed(term, Graphemes::Blank::blanks).toString();
    if (trimmed.isEmpty())
        return;
    // "Café" is refused once "CAFE" is held, because both fold to "cafe". The spelling added first
    // is the one kept. Every held term is refolded on each call.
    const QString folded = fold(trimmed);
    const bool held = std::any_of(m_terms.cbegin(), m_terms.cend(), [&](const QString &other) {
        return fold(other) == folded;
    });
    if (!held)
        m_terms.append(trimmed);
}

void RedactionPlan::remove(const QString &term)
{
    // Only terms canonically equal to the argument go. Removing "cafe" leaves "Café", and " x"
    // does not remove "x".
    m_terms.removeIf([&](const QString &held) { return canonicallyEqual(held, term); });
}

QString RedactionPlan::fold(const QString &text)
{
    // Compatibility forms tagged wide or narrow become their usual forms;
    // then marks are dropped from the canonical decomposition and case is
    // folded.
    QString wide;
    wide.reserve(text.size());
    for (const uint code : text.toUcs4()) {
        const QChar::Decomposition tag = QChar::decompositionTag(code);
        if (tag == QChar::Wide || tag == QChar::Narrow)
            wide.append(QChar::decomposition(code));
        else
            wide.append(QChar::fromUcs4(code));
    }
    QString bare;
    bare.reserve(wide.size());
    // For example, "É" decomposes to "E" plus a combining acute; the mark is dropped, and case
    // folding then gives "e".
    for (const uint code : wide.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (QChar::category(code) != QChar::Mark_NonSpacing)
            bare.append(QChar::fromUcs4(code));
    }
    const QString folded = bare.toCaseFolded();
    return folded.normalized(QString::NormalizationForm_C);
}

QList<qint64> RedactionPlan::rebuiltPages() const
{
    QList<qint64> pages;
    for (const Mark &mark : m_marks)
        pages.append(mark.page);
    std::sort(pages.begin(), pages.end());
    // std::unique removes only adjacent repeats, which is why the sort comes first.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

QList<QRectF> RedactionPlan::boxes(qint64 page) const
{
    QList<QRectF> found;
    for (const Mark &mark : m_marks) {
        if (mark.page == page)
            found.append(mark.box);
    }
    return found;
}

bool RedactionPlan::matches(const QString &text) const
{
    if (m_terms.isEmpty())
        return false;
    const QString folded = fold(text);
    // A plain substring test after folding, so the term "art" also matches "Start". Each term is
    // refolded per call.
    return std::any_of(m_terms.cbegin(), m_terms.cend(), [&](const QString &term) {
        // A term that folds to nothing, such as a lone accent, occurs nowhere.
        const QString foldedTerm = fold(term);
        return !foldedTerm.isEmpty() && folded.contains(foldedTerm);
    });
}

bool RedactionPlan::keepsOutlineEntry(const QString &title) const
{
    return !matches(title);
}

QMap<QString, QString> RedactionPlan::clearing(const QMap<QString, QString> &entries) const
{
    QMap<QString, QString> kept;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        // Keys are copied unchanged. An entry is dropped only when its value matches a term.
        if (keepsOutlineEntry(entry.value()))
            kept.insert(entry.key(), entry.value());
    }
    return kept;
}

} // namespace HarbrixKit
