#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>

#include <optional>

namespace HarbrixKit {

// Walks a text by user-perceived characters (extended grapheme clusters), so
// that CR LF, or a letter with its combining marks, comes out as one.
class Graphemes
{
public:
    explicit Graphemes(QStringView text);

    // The next character; an empty view once the text is used up.
    [[nodiscard]] QStringView next();

    // Whether the code units from `from` up to `to` are one whole character.
    // Answered without the boundary tables when the span and its neighbours
    // lie below U+0300, where only CR LF joins.
    [[nodiscard]] bool isCharacter(qsizetype from, qsizetype to);

    // The characters trimming removes from the ends of a text: `spaces` are
    // the space separators and the tab; `blanks` are every white-space
    // character, line breaks included. A character counts only when each of
    // its code points is one, so a space carrying an accent stays.
    enum class Blank { spaces, blanks };
    [[nodiscard]] static QStringView trimmed(QStringView text, Blank blank);

    [[nodiscard]] static QStringView first(QStringView text);
    [[nodiscard]] static QStringView last(QStringView text);

private:
    QTextBoundaryFinder &finder();

    QStringView m_text;
    std::optional<QTextBoundaryFinder> m_finder;
    qsizetype m_at = 0;
};

} // namespace HarbrixKit
