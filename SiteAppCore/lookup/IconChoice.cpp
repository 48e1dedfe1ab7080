/*
 * Derives a letter icon's character and colour seed from a site's name and address, and hashes
 * icon choices so equal ones hash alike.
 */
#include "SiteAppCore/lookup/IconChoice.h"

#include "HarbrixKit/documents/Graphemes.h"

#include <QHashFunctions>
#include <QUrl>

namespace SiteAppCore {

namespace {

bool isLetterOrNumber(QStringView grapheme)
{
    return !grapheme.isEmpty() && QChar::isLetterOrNumber(grapheme.toUcs4().first());
}

// Takes the first grapheme cluster whose first code point is a letter or digit. Upper-casing may
// lengthen it, so only its first cluster is kept, as with "ß" becoming "SS" and then "S".
QString letterOf(const QString &name)
{
    HarbrixKit::Graphemes characters(name);
    for (QStringView grapheme = characters.next(); !grapheme.isEmpty(); grapheme = characters.next()) {
        if (isLetterOrNumber(grapheme))
            return HarbrixKit::Graphemes::first(grapheme.toString().toUpper()).toString();
    }
    return QStringLiteral("S");
}

QString seedOf(const QUrl &address)
{
    QString host = address.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

} // namespace

IconChoice IconChoice::letterIcon(const QUrl &address, const QString &name)
{
    return Letter{letterOf(name), seedOf(address)};
}

size_t qHash(const IconChoice &choice, size_t seed)
{
    // The case's number first, then its payload.
    if (const SitePicture *picture = choice.picture())
        return qHashMulti(seed, 0, *picture);
    if (const IconChoice::Letter *letter = choice.letter())
        return qHashMulti(seed, 1, letter->letter, letter->seed);
    return qHashMulti(seed, 2, choice.own()->data);
}

} // namespace SiteAppCore
