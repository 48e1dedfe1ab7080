#pragma once

#include <QStringView>

#include <memory>

struct UBreakIterator;

namespace HarbrixKit {

// Walks a text by user-perceived characters: the extended grapheme clusters
// of Unicode's text segmentation rules, as ICU finds them, so that CR LF, a
// letter with its combining marks or an Indic conjunct comes out as one.
// The same rules hold for every script and language.
class Graphemes
{
public:
    explicit Graphemes(QStringView text);
    ~Graphemes();

    // The next character; an empty view once the text is used up.
    [[nodiscard]] QStringView next();

    // Whether the code units from `from` up to `to` are one whole character.
    // Answered without the boundary rules when the span and its neighbours
    // lie below U+0300, where only CR LF joins.
    [[nodiscard]] bool isCharacter(qsizetype from, qsizetype to);

    // The characters trimming removes from the ends of a text: `spaces` are
    // the space separators and the tab; `blanks` are every white-space
    // character, line breaks included. A character counts only when each of
    // its code points is one, so a space carrying an accent stays.
    enum class Blank { spaces, blanks };
    [[nodiscard]] static QStringView trimmed(QStringView text, Blank blank);

    // The first and last characters. Each looks only at the text near its
    // end, so a long text costs no more than a short one.
    [[nodiscard]] static QStringView first(QStringView text);
    [[nodiscard]] static QStringView last(QStringView text);

private:
    struct Close
    {
        void operator()(UBreakIterator *breaks) const;
    };

    UBreakIterator *breaks();
    // Where the character holding the code unit before `at` starts; `at`
    // must be above 0. Only the text near `at` is looked at.
    qsizetype startBefore(qsizetype at);

    QStringView m_text;
    std::unique_ptr<UBreakIterator, Close> m_breaks;
    qsizetype m_at = 0;
};

} // namespace HarbrixKit
