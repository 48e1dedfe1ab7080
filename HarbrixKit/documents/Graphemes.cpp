/*
 * Splits text into user-perceived characters with an ICU character break iterator, opened lazily
 * on first need and closed by its deleter. next() walks forward from an internal position.
 * startBefore() steps back from any offset. isCharacter() tries a fast path before asking ICU.
 * trimmed(), first() and last() each build a fresh instance over the text given.
 */
#include "HarbrixKit/documents/Graphemes.h"

#include <QList>
#include <QtGlobal>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

namespace HarbrixKit {

namespace {

bool isBlank(QStringView character, Graphemes::Blank blank)
{
    for (const uint code : character.toUcs4()) {
        // A tab or space separator counts as blank in either mode, and in blanks mode any
        // QChar::isSpace code, such as a line break, also counts. A character is blank only when
        // every one of its code points is.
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

Graphemes::~Graphemes() = default;

void Graphemes::Close::operator()(UBreakIterator *breaks) const
{
    ubrk_close(breaks);
}

UBreakIterator *Graphemes::breaks()
{
    if (!m_breaks) {
        // The root locale: character boundaries do not depend on the language.
        UErrorCode status = U_ZERO_ERROR;
        m_breaks.reset(ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(m_text.utf16()),
                                 int32_t(m_text.size()), &status));
        // Without boundaries no method can answer, so a failure to open ends the process.
        if (U_FAILURE(status))
            qFatal("ICU gives no character boundaries: %s", u_errorName(status));
    }
    return m_breaks.get();
}

qsizetype Graphemes::startBefore(qsizetype at)
{
    return ubrk_preceding(breaks(), int32_t(at));
}

QStringView Graphemes::next()
{
    if (m_at >= m_text.size())
        return {};
    const int32_t end = ubrk_following(breaks(), int32_t(m_at));
    const qsizetype from = m_at;
    // At the text's end ICU returns UBRK_DONE, so the position is clamped to the size and later
    // calls return empty.
    m_at = end == UBRK_DONE ? m_text.size() : end;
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
        // A CR before an LF, or an LF after a CR, is only half of one character, so neither takes
        // the fast path.
        const bool crBeforeLF = c == u'\r' && to < size && unit(to) == u'\n';
        const bool lfAfterCR = c == u'\n' && from > 0 && unit(from - 1) == u'\r';
        simple = !crBeforeLF && !lfAfterCR;
    } else if (to - from == 2) {
        simple = unit(from) == u'\r' && unit(from + 1) == u'\n';
    }
    bool low = true;
    // Checking one unit on either side catches a neighbouring code unit from U+0300 up, where
    // combining marks begin, that might join the character.
    for (qsizetype i = qMax<qsizetype>(from - 1, 0); i < qMin(to + 1, size) && low; ++i)
        low = unit(i) < 0x300;
    if (simple && low)
        return true;

    if (!ubrk_isBoundary(breaks(), int32_t(from)))
        return false;
    // Otherwise ICU decides: the range is one character only when from is a boundary and the next
    // boundary is exactly to.
    return ubrk_following(breaks(), int32_t(from)) == to;
}

QStringView Graphemes::trimmed(QStringView text, Blank blank)
{
    Graphemes characters(text);
    qsizetype from = 0;
    for (QStringView c = characters.next(); !c.isEmpty() && isBlank(c, blank); c = characters.next())
        from += c.size();
    qsizetype to = text.size();
    while (to > from) {
        // Stepping back by whole characters keeps a trailing combining mark with its base, so a
        // base letter followed by a combining mark and then a space trims to just the letter and
        // mark.
        const qsizetype start = characters.startBefore(to);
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
    return text.sliced(Graphemes(text).startBefore(text.size()));
}

} // namespace HarbrixKit
