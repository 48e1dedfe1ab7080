/*
 * Works out what a made app applies to itself from its settings record: which stored record to
 * read, what changed between two records, which hosts count as its own, the script and style it
 * puts into pages, the page it opens first and how its window behaves. The functions share no
 * state and read only the AppSpec they are given. homeHost is the common base of isOwnHost and
 * userScript, so the check in native code and the check in the page accept the same hosts. edits
 * sorts field changes into the kinds of reaction a running app needs.
 */
#include "SiteAppCore/record/ShellConfig.h"

#include "SiteAppCore/JsonText.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/HideRule.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace SiteAppCore::ShellConfig {

using namespace Qt::StringLiterals;

QString chromeAgent()
{
    return QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 "
                          "(KHTML, like Gecko) Chrome/143.0.0.0 Safari/537.36");
}

QString iPhoneAgent()
{
    return QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_6 like Mac OS X) "
                          "AppleWebKit/605.1.15 (KHTML, like Gecko) Version/26.0 Mobile/15E148 "
                          "Safari/604.1");
}

QString editNotificationName()
{
    return QStringLiteral("com.quelmerid.harbrix.tarvock.edit");
}

QString optionsURL(const QString &support, const QString &bundleId)
{
    return QDir(support).filePath(bundleId + u"/options.json"_s);
}

std::optional<AppSpec> spec(const std::optional<QByteArray> &options,
                            const std::optional<QByteArray> &seed)
{
    // options is tried first. The seed is used when options is absent or does not decode, so a
    // damaged options.json falls back to the seed instead of failing.
    for (const auto &data : {options, seed}) {
        if (!data)
            continue;
        if (std::optional<AppSpec> read = AppSpec::fromJson(*data))
            return read;
    }
    return std::nullopt;
}

// Several kinds can come back at once, and an empty set means no watched field differs. Some
// fields raise no kind at all, such as name, livesIn, letterIcon and claimLinks.
QSet<Edit> edits(const AppSpec &before, const AppSpec &after)
{
    const AppSpec &a = before;
    const AppSpec &b = after;
    QSet<Edit> kinds;
    if (a.zoom != b.zoom)
        kinds.insert(Edit::zoom);
    if (a.css != b.css || a.script != b.script || a.userAgent != b.userAgent
        || a.blockAds != b.blockAds || a.hide != b.hide || a.offerPasskeys != b.offerPasskeys
        || a.fillPasswords != b.fillPasswords)
        kinds.insert(Edit::reload);
    if (a.address != b.address)
        kinds.insert(Edit::home);
    if (a.keptSites != b.keptSites || a.allLinksInside != b.allLinksInside
        || a.downloadsFolder != b.downloadsFolder)
        kinds.insert(Edit::links);
    if (a.hideTitleBar != b.hideTitleBar || a.navigationButtons != b.navigationButtons
        || a.privateMode != b.privateMode || a.rememberLastPage != b.rememberLastPage
        || a.width != b.width || a.height != b.height || a.startHidden != b.startHidden)
        kinds.insert(Edit::nextOpen);
    if (a.shortcut != b.shortcut)
        kinds.insert(Edit::keys);
    if (a.alwaysOnTop != b.alwaysOnTop)
        kinds.insert(Edit::onTop);
    if (a.openAtLogin != b.openAtLogin)
        kinds.insert(Edit::login);
    if (a.showUnreadCount != b.showUnreadCount)
        kinds.insert(Edit::count);
    return kinds;
}

QString safariAgentTail(qint64 majorVersion)
{
    // e.g. 18 gives "Version/18.0 Safari/605.1.15".
    return u"Version/"_s + QString::number(majorVersion) + u".0 Safari/605.1.15"_s;
}

QString homeHost(const AppSpec &spec)
{
    const std::optional<QUrl> url = parseURL(spec.address);
    if (!url)
        return {};
    QString host = encodedHost(*url).toLower();
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
}

bool isOwnHost(const QString &host, const AppSpec &spec)
{
    // An address without a host matches nothing, not even an empty host.
    const QString home = homeHost(spec);
    if (home.isEmpty())
        return false;
    const QString h = host.toLower();
    // The "." before the suffix keeps "badexample.com" from matching "example.com".
    return h == home || h == u"www."_s + home || h.endsWith(u'.' + home);
}

QString userScript(const QString &script, const AppSpec &spec)
{
    // The host test runs in the page and mirrors isOwnHost: on any other host the wrapper returns
    // before the script runs. The script sits between line feeds, so a "//" comment on its last
    // line cannot take in the closing "})();".
    return u"(function(){var h=location.hostname.toLowerCase(),s="_s
           + JsonText::stringLiteral(homeHost(spec), JsonText::Slashes::escaped)
           + u";if(h!==s&&h!=='www.'+s&&!h.endsWith('.'+s))return;\n"_s + script + u"\n})();"_s;
}

QString userStyle(const AppSpec &spec)
{
    QStringList parts;
    // Hide rules come first, then the user's CSS, joined by a line feed. Empty parts are dropped;
    // when both are empty the style element is still added, with empty text.
    for (const QString &part : {HideRule::css(spec.hide), spec.css}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return u"(function(){var s=document.createElement('style');s.setAttribute('data-tarvock','');"
           "s.textContent="_s
           + JsonText::stringLiteral(parts.join(u'\n'), JsonText::Slashes::plain)
           + u";(document.head||document.documentElement).appendChild(s);})();"_s;
}

std::optional<QUrl> startURL(const std::optional<QString> &lastPage, const AppSpec &spec)
{
    const std::optional<QUrl> home = parseURL(spec.address);
    // The address is used whenever the last page may not be: no last page, remembering off, or
    // private mode. Absent only when the address itself does not parse.
    if (!home || !lastPage || !spec.rememberLastPage || spec.privateMode)
        return home;
    const std::optional<QUrl> last = parseURL(*lastPage);
    if (!last)
        return home;
    const QString scheme = last->scheme();
    const bool sameSite = scheme == home->scheme() && encodedHost(*last) == encodedHost(*home)
                          && last->port() == home->port();
    if (sameSite && (scheme == u"https" || scheme == u"http"))
        return last;
    return home;
}

double zoom(const AppSpec &spec)
{
    // std::clamp would hand NaN back unchanged, so NaN is sent to the lower bound here. e.g. 3
    // gives 2 and 0.2 gives 0.5.
    if (std::isnan(spec.zoom))
        return 0.5;
    return std::clamp(spec.zoom, 0.5, 2.0);
}

Presence::Act presenceAct(const AppSpec &spec)
{
    // A menu-bar app hides its window and keeps running; a dock app quits. show is never returned
    // here.
    return spec.livesIn == AppSpec::Home::menuBar ? Presence::Act::hide : Presence::Act::quit;
}

bool showsWindowAtStart(const AppSpec &spec)
{
    // startHidden counts only for menu-bar apps: a dock app shows its window even with it on.
    return !(spec.livesIn == AppSpec::Home::menuBar && spec.startHidden);
}

} // namespace SiteAppCore::ShellConfig
