#include "HarbrixKit/documents/Graphemes.h"

#include <QList>

namespace HarbrixKit {

namespace {

bool isBlank(QStringView character, Graphemes::Blank blank)
{
    for (const uint code : character.toUcs4()) {
        const bool space = code == U'\t' || QChar::category(code) == QChar::Separator_Space;
        if (!(space || (blank == Graphemes::Blank::blanks && QChar::isSpace(code))))
            return false;
    }
    return true;
}

} // namespace

Graphemes::Graphemes(QStringView text)
    : m_text(text)
{}

QTextBoundaryFinder &Graphemes::finder()
{
    if (!m_finder)
        m_finder.emplace(QTextBoundaryFinder::Grapheme, m_text.data(), m_text.size());
    return *m_finder;
}

QStringView Graphemes::next()
{
    if (m_at >= m_text.size())
        return {};
    QTextBoundaryFinder &boundaries = finder();
    boundaries.setPosition(m_at);
    const qsizetype end = boundaries.toNextBoundary();
    const qsizetype from = m_at;
    m_at = end < 0 ? m_text.size() : end;
    return m_text.sliced(from, m_at - from);
}

bool Graphemes::isCharacter(qsizetype from, qsizetype to)
{
    // Plain code unit tests: this runs for every comma and quote of a CSV text.
    const qsizetype size = m_text.size();
    auto unit = [&](qsizetype i) { return m_text[i].unicode(); };
    bool simple = false;
    if (to - from == 1) {
        const char16_t c = unit(from);
        const bool crBeforeLF = c == u'\r' && to < size && unit(to) == u'\n';
        const bool lfAfterCR = c == u'\n' && from > 0 && unit(from - 1) == u'\r';
        simple = !crBeforeLF && !lfAfterCR;
    } else if (to - from == 2) {
        simple = unit(from) == u'\r' && unit(from + 1) == u'\n';
    }
    bool low = true;
    for (qsizetype i = qMax<qsizetype>(from - 1, 0); i < qMin(to + 1, size) && low; ++i)
        low = unit(i) < 0x300;
    if (simple && low)
        return true;

    QTextBoundaryFinder &boundaries = finder();
    boundaries.setPosition(from);
    if (!boundaries.isAtBoundary())
        return false;
    return boundaries.toNextBoundary() == to;
}

QStringView Graphemes::trimmed(QStringView text, Blank blank)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        finder.setPosition(from);
        const qsizetype end = finder.toNextBoundary();
        if (!isBlank(text.sliced(from, end - from), blank))
            break;
        from = end;
    }
    qsizetype to = text.size();
    while (to > from) {
        finder.setPosition(to);
        const qsizetype start = finder.toPreviousBoundary();
        if (!isBlank(text.sliced(start, to - start), blank))
            break;
        to = start;
    }
    return text.sliced(from, to - from);
}

QStringView Graphemes::first(QStringView text)
{
    return Graphemes(text).next();
}

QStringView Graphemes::last(QStringView text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(text.size());
    const qsizetype start = finder.toPreviousBoundary();
    return text.sliced(start);
}

} // namespace HarbrixKit
