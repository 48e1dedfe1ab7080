/*
 * Decides, for one made app, where a navigation goes: inside the app, out to the browser, into a
 * popup, or nowhere. Host tests go through normalHost() and site(), which reduce a host to its
 * registrable domain using the public suffix list, with a few shared-hosting domains split
 * further. isInside() compares sites and kept hosts, and the sign-in table lets provider pages
 * stay inside. decide() judges requests from the app's own pages, and arriving() judges addresses
 * handed in from outside. continuesSignIn() and mayLeave() answer the sign-in-flow and frame
 * questions.
 */
#include "SiteAppCore/links/LinkRules.h"

#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/links/LinkClaims.h"
#include "SiteAppCore/links/PublicSuffixList.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/SiteAddress.h"

#include <QRegularExpression>

#include <algorithm>

namespace SiteAppCore {

namespace {

QString hostOf(const QUrl &url)
{
    // Fully encoded, so an internationalised host is compared in its xn-- ASCII form, matching the
    // punycoded suffix rules.
    return url.host(QUrl::FullyEncoded);
}

QString schemeOf(const QUrl &url)
{
    return url.scheme().toLower();
}

bool isDecimalInteger(const QString &label)
{
    return decimalInteger(label).has_value();
}

// White space other than line breaks: tabs and space separators.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool pathFits(const QString &path, const QStringList &paths)
{
    // An empty path list matches every path, as for whole-host sign-in entries.
    if (paths.isEmpty())
        return true;
    for (const QString &entry : paths) {
        // Matches on segment boundaries: /login fits /login and /login/x but not /loginx.
        if (path == entry || path.startsWith(entry + u'/'))
            return true;
    }
    return false;
}

bool hostFits(const QString &host, const QString &pattern)
{
    // For "*.example.com" the dot is kept, so it fits a.example.com but not example.com itself. A
    // plain pattern fits the host and every host under it.
    if (pattern.startsWith(QStringLiteral("*.")))
        return host.endsWith(pattern.mid(1));
    return host == pattern || host.endsWith(u'.' + pattern);
}

// An address that does not read stands as the file "/", which has no host.
QUrl addressOrRoot(const QString &address)
{
    return parseURL(address).value_or(QUrl::fromLocalFile(QStringLiteral("/")));
}

} // namespace

LinkRules::LinkRules(const QUrl &homeAddress, const QStringList &keptSites, bool allInside,
                     const QStringList &standIns)
    : home(hostOf(homeAddress))
    , allInside(allInside)
    , standIns(standIns)
{
    for (const QString &text : keptSites) {
        const QUrl url(text);
        const QString host = url.isValid() && !hostOf(url).isEmpty() ? hostOf(url) : text;
        const QString normal = normalHost(host);
        // Texts that normalise to nothing, such as "." or blanks, are dropped.
        if (!normal.isEmpty())
            kept.append(normal);
    }
}

// The site's alias hosts are appended to the kept sites, so the app treats them as its own.
LinkRules::LinkRules(const AppSpec &spec, const QStringList &standIns)
    : LinkRules(addressOrRoot(spec.address), spec.keptSites + LinkClaims::also(spec),
                spec.allLinksInside, standIns)
{}

QString LinkRules::normalHost(const QString &host)
{
    QString h = host.toLower();
    qsizetype start = 0;
    qsizetype end = h.size();
    while (start < end && (h.at(start) == u'.' || h.at(start) == u' '))
        ++start;
    while (end > start && (h.at(end - 1) == u'.' || h.at(end - 1) == u' '))
        --end;
    h = h.mid(start, end - start);
    if (h.startsWith(QStringLiteral("www.")))
        h.remove(0, 4);
    return h;
}

QString LinkRules::site(const QString &host)
{
    const QString h = normalHost(host);
    const QStringList labels = h.split(u'.', Qt::SkipEmptyParts);
    // Single-label hosts are their own site, and so are all-number hosts such as 10.0.0.1.
    if (labels.size() < 2)
        return h;
    if (std::all_of(labels.begin(), labels.end(), isDecimalInteger))
        return h;
    // If the last two labels form a listed shared host, each user subdomain is its own site:
    // x.y.host.com gives y.host.com.
    if (labels.size() >= 3 && sharedHosts().contains(labels.mid(labels.size() - 2).join(u'.')))
        return labels.mid(labels.size() - 3).join(u'.');
    // Otherwise the public suffix list decides; with no loaded list, registrableDomain returns the
    // host unchanged.
    return registrableDomain(h);
}

bool LinkRules::isInside(const QString &host, const QString &homeHost, const QStringList &kept)
{
    const QString h = normalHost(host);
    // Any subdomain of the home host's site counts; kept hosts add themselves and their
    // subdomains.
    if (site(h) == site(homeHost))
        return true;
    for (const QString &k : kept) {
        if (h == k || h.endsWith(u'.' + k))
            return true;
    }
    return false;
}

bool LinkRules::isSignIn(const QUrl &url)
{
    // A leading version segment such as /v2 or /v1.0 is stripped before matching, so /v2/oauth is
    // tested as /oauth. The lookahead needs a following slash, so a bare /v2 stays as it is.
    static const QRegularExpression version(QStringLiteral("^/v[0-9.]+(?=/)"));
    const QString host = normalHost(hostOf(url));
    QString path = url.path(QUrl::FullyEncoded).toLower();
    const QRegularExpressionMatch match = version.match(path);
    if (match.hasMatch())
        path.remove(0, match.capturedLength());
    for (const SignInEntry &entry : signIn()) {
        // The first entry whose host and path both fit decides; if none fits, the URL is not a
        // sign-in page.
        if (hostFits(host, entry.host) && pathFits(path, entry.paths))
            return true;
    }
    return false;
}

bool LinkRules::isDownload(bool canShow, const std::optional<QString> &disposition)
{
    // Content the view cannot show is always a download. Otherwise only a disposition that starts
    // with "attachment", in any case and after trimming blanks, is a download: " Attachment;
    // filename=a" is, and "inline" is not.
    if (!canShow)
        return true;
    if (!disposition)
        return false;
    qsizetype start = 0;
    qsizetype end = disposition->size();
    while (start < end && isBlank(disposition->at(start)))
        ++start;
    while (end > start && isBlank(disposition->at(end - 1)))
        --end;
    return disposition->mid(start, end - start).toLower().startsWith(QStringLiteral("attachment"));
}

const QList<LinkRules::SignInEntry> &LinkRules::signIn()
{
    // Entries without paths make the whole host a sign-in host; listed paths are lowercase and
    // match by segment after version stripping.
    static const QList<SignInEntry> table = {
        {QStringLiteral("accounts.google.com"), {}},
        {QStringLiteral("login.microsoftonline.com"), {}},
        {QStringLiteral("login.live.com"), {}},
        {QStringLiteral("appleid.apple.com"), {}},
        {QStringLiteral("id.atlassian.com"), {}},
        {QStringLiteral("*.auth0.com"), {}},
        {QStringLiteral("*.okta.com"), {}},
        {QStringLiteral("*.onelogin.com"), {}},
        {QStringLiteral("login.salesforce.com"), {}},
        {QStringLiteral("github.com"),
         {QStringLiteral("/login"), QStringLiteral("/session"), QStringLiteral("/sessions"),
          QStringLiteral("/signup"), QStringLiteral("/password_reset")}},
        {QStringLiteral("gitlab.com"), {QStringLiteral("/users/sign_in"), QStringLiteral("/oauth")}},
        {QStringLiteral("slack.com"),
         {QStringLiteral("/signin"), QStringLiteral("/oauth"), QStringLiteral("/openid"),
          QStringLiteral("/get-started"), QStringLiteral("/workspace-signin")}},
        {QStringLiteral("facebook.com"),
         {QStringLiteral("/login"), QStringLiteral("/dialog/oauth"), QStringLiteral("/recover"),
          QStringLiteral("/reg"), QStringLiteral("/checkpoint")}},
        {QStringLiteral("discord.com"),
         {QStringLiteral("/login"), QStringLiteral("/oauth2"), QStringLiteral("/register")}},
        {QStringLiteral("zoom.us"), {QStringLiteral("/signin"), QStringLiteral("/oauth")}},
        {QStringLiteral("dropbox.com"), {QStringLiteral("/login"), QStringLiteral("/oauth2")}},
        {QStringLiteral("accounts.youtube.com"), {}},
        {QStringLiteral("myaccount.google.com"), {}},
        {QStringLiteral("gds.google.com"), {}},
        {QStringLiteral("accounts.x.ai"), {}},
        {QStringLiteral("accounts.spotify.com"), {}},
        {QStringLiteral("amazon.com"), {QStringLiteral("/ap")}},
        {QStringLiteral("slack-gov.com"),
         {QStringLiteral("/signin"), QStringLiteral("/workspace-signin")}},
        {QStringLiteral("login.microsoft.com"), {}},
        {QStringLiteral("passwordreset.microsoftonline.com"), {}},
        {QStringLiteral("account.live.com"), {}},
        {QStringLiteral("signup.live.com"), {}},
        {QStringLiteral("account.microsoft.com"), {}},
        {QStringLiteral("idmsa.apple.com"), {}},
        {QStringLiteral("iforgot.apple.com"), {}},
        {QStringLiteral("x.com"), {QStringLiteral("/i/flow"), QStringLiteral("/i/oauth2")}},
        {QStringLiteral("auth.atlassian.com"), {}},
    };
    return table;
}

const QSet<QString> &LinkRules::sharedHosts()
{
    // Compared with a host's last two labels in site().
    static const QSet<QString> hosts = {
        QStringLiteral("glitch.me"),
        QStringLiteral("wordpress.com"),
        QStringLiteral("substack.com"),
    };
    return hosts;
}

const QSet<QString> &LinkRules::secondLevel()
{
    static const QSet<QString> labels = {
        QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("net"),
        QStringLiteral("ac"), QStringLiteral("gov"), QStringLiteral("edu"), QStringLiteral("or"),
        QStringLiteral("ne"), QStringLiteral("go"), QStringLiteral("gv"), QStringLiteral("nic"),
        QStringLiteral("ltd"), QStringLiteral("plc"), QStringLiteral("sch"),
    };
    return labels;
}

bool LinkRules::isOwn(const QString &host) const
{
    return isInside(host, home, kept);
}

bool LinkRules::signsIn(const QUrl &url) const
{
    return isSignIn(url) || standIns.contains(normalHost(hostOf(url)));
}

LinkRules::Answer LinkRules::decide(const QUrl &url, Ask ask, const std::optional<QUrl> &opener) const
{
    const QString scheme = schemeOf(url);
    // A plain click, or a new window opened by a click, counts as the user's own act; only such an
    // act sends an unknown scheme outside.
    const bool user = ask.kind == Ask::Kind::click
        || (ask.kind == Ask::Kind::newWindow && ask.byClick);

    if (scheme == u"http" || scheme == u"https") {
        // With allInside set, every web address is wanted.
        const bool wanted = allInside || isOwn(hostOf(url)) || signsIn(url);
        switch (ask.kind) {
        case Ask::Kind::load:
            // A load the page itself starts stays inside whatever its host.
            return Answer::inside;
        case Ask::Kind::click:
            return wanted ? Answer::inside : Answer::outside;
        case Ask::Kind::newWindow:
            return wanted ? Answer::popup : Answer::outside;
        case Ask::Kind::inPopup:
            // A popup whose opener is a sign-in page keeps each of its navigations inside,
            // whatever their host.
            if (opener && signsIn(*opener))
                return Answer::inside;
            return wanted ? Answer::inside : Answer::outside;
        }
    }
    // For about, blob and data pages, a clicked new window is ignored, an unclicked one opens as a
    // popup, and every other ask stays inside.
    if (scheme == u"about" || scheme == u"blob" || scheme == u"data") {
        if (ask.kind == Ask::Kind::newWindow)
            return ask.byClick ? Answer::ignore : Answer::popup;
        return Answer::inside;
    }
    // Addresses with no scheme, javascript addresses and file addresses are never opened anywhere.
    if (scheme.isEmpty() || scheme == u"javascript" || scheme == u"file")
        return Answer::ignore;
    // Other schemes, such as mailto, go outside only on a user's act; otherwise they are dropped.
    return user ? Answer::outside : Answer::ignore;
}

LinkRules::Answer LinkRules::arriving(const QUrl &url) const
{
    const QString scheme = schemeOf(url);
    // Only web addresses are taken from outside; own hosts open inside and the rest go outside.
    if (scheme != u"http" && scheme != u"https")
        return Answer::ignore;
    return isOwn(hostOf(url)) ? Answer::inside : Answer::outside;
}

bool LinkRules::continuesSignIn(const QUrl &to, const std::optional<QUrl> &from, bool signingIn) const
{
    // Only sign-in pages can continue a sign-in. Once signing in, every further sign-in page does;
    // otherwise only one reached from the app's own host does.
    if (!signsIn(to))
        return false;
    if (signingIn)
        return true;
    return from && isOwn(hostOf(*from));
}

bool LinkRules::mayLeave(const QString &frameHost, const std::optional<QUrl> &page) const
{
    // A frame may navigate if its host is the app's own, or if the given page is a sign-in page.
    return isOwn(frameHost) || (page && signsIn(*page));
}

} // namespace SiteAppCore
