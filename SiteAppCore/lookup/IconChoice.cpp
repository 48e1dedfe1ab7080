#include "SiteAppCore/lookup/IconChoice.h"

#include <QHashFunctions>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace SiteAppCore {

namespace {

QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end <= 0 ? text : text.left(end);
}

bool isLetterOrNumber(const QString &grapheme)
{
    return !grapheme.isEmpty() && QChar::isLetterOrNumber(grapheme.toUcs4().first());
}

QString letterOf(const QString &name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString grapheme = name.mid(start, end - start);
        if (isLetterOrNumber(grapheme))
            return firstGrapheme(grapheme.toUpper());
        start = end;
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
