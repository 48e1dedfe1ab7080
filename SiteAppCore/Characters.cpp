/*
 * Cuts a text after a number of grapheme clusters. Graphemes::next yields one cluster at a time,
 * and the UTF-16 lengths of the clusters taken are added up to find where to cut; an empty view
 * marks the end of the text and stops the loop early.
 */
#include "SiteAppCore/Characters.h"

#include "HarbrixKit/documents/Graphemes.h"

namespace SiteAppCore {

QString leftCharacters(const QString &text, qsizetype count)
{
    HarbrixKit::Graphemes characters(text);
    qsizetype end = 0;
    // A count of zero or less takes nothing and gives an empty text; a count beyond the text gives
    // the whole text.
    for (qsizetype taken = 0; taken < count; ++taken) {
        const QStringView character = characters.next();
        if (character.isEmpty())
            break;
        end += character.size();
    }
    return text.left(end);
}

} // namespace SiteAppCore
