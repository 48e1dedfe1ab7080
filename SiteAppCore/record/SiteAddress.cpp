/*
 * Parses, checks and shortens site addresses for storing and showing. parseURL and encodedHost are
 * the common base: every other function reads the address through tolerant QUrl parsing and takes
 * the host in its encoded form. siteURL is the strict check for typed text, while displayAddress,
 * shortAddress and siteOrigin turn a stored address into forms for the screen or for comparing
 * origins.
 */
#include "SiteAppCore/record/SiteAddress.h"

namespace SiteAppCore {

using namespace Qt::StringLiterals;

namespace {

QString bracketedHost(const QString &host)
{
    // A colon in a host comes only from an IPv6 literal; e.g. "::1" becomes "[::1]", and a host
    // that is already bracketed is kept.
    if (host.contains(u':') && !host.startsWith(u'['))
        return u'[' + host + u']';
    return host;
}

} // namespace

std::optional<QUrl> parseURL(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString encodedHost(const QUrl &url)
{
    return url.host(QUrl::FullyEncoded);
}

std::optional<QUrl> siteURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A space anywhere fails at once.
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return std::nullopt;

    const QString lower = trimmed.toLower();
    QString candidate = trimmed;
    if (!lower.startsWith(u"https://") && !lower.startsWith(u"http://")) {
        if (lower.contains(u"://") || lower.startsWith(u"javascript:"))
            return std::nullopt;
        candidate = u"https://"_s + trimmed;
    }

    const std::optional<QUrl> url = parseURL(candidate);
    if (!url)
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return std::nullopt;
    const QString host = encodedHost(*url);
    if (host.isEmpty())
        return std::nullopt;
    // e.g. "intranet" fails for lack of a dot, while "localhost" passes.
    if (!host.contains(u'.') && host != u"localhost")
        return std::nullopt;
    return url;
}

QString displayAddress(const QString &address)
{
    const std::optional<QUrl> url = parseURL(address);
    if (!url)
        return address;
    QString host = encodedHost(*url);
    if (host.isEmpty())
        return address;
    if (host.toLower().startsWith(u"www."))
        host.remove(0, 4);

    // An IPv6 literal keeps its brackets, or the port would read as part of it.
    QString shown = bracketedHost(host);
    if (url->port() != -1)
        shown += u':' + QString::number(url->port());
    QString path = url->path(QUrl::FullyEncoded);
    // A path of "/" alone is dropped; a longer path loses one trailing "/".
    if (path.size() >= 2) {
        if (path.endsWith(u'/'))
            path.chop(1);
        shown += path;
    }
    return shown;
}

QString shortAddress(const QString &address)
{
    QString rest = address;
    if (rest.toLower().startsWith(u"https://"))
        rest.remove(0, 8);
    // The "/" goes only when it is the sole slash left: "a.com/" gives "a.com", but "a.com/b/"
    // stays as it is.
    if (rest.endsWith(u'/') && !rest.left(rest.size() - 1).contains(u'/'))
        rest.chop(1);
    return rest;
}

std::optional<QString> siteOrigin(const QString &address)
{
    const std::optional<QUrl> url = parseURL(address);
    if (!url || url->scheme().isEmpty())
        return std::nullopt;
    const QString host = encodedHost(*url);
    if (host.isEmpty())
        return std::nullopt;
    QString origin = url->scheme() + u"://"_s + bracketedHost(host);
    if (url->port() != -1)
        origin += u':' + QString::number(url->port());
    return origin;
}

} // namespace SiteAppCore
