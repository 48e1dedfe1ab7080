#include "SiteAppCore/links/LinkRules.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

using Answer = LinkRules::Answer;
using Ask = LinkRules::Ask;

namespace {

QUrl url(const char *text)
{
    // Built from UTF-8 so the non-ASCII hosts in the cases reach QUrl intact.
    return QUrl(QString::fromUtf8(text));
}

LinkRules appFor(const char *home, const QStringList &kept = {}, bool allInside = false,
                 const QStringList &standIns = {})
{
    return LinkRules(url(home), kept, allInside, standIns);
}

} // namespace

TEST(LinkRules, NormalHost)
{
    struct Case
    {
        QString host;
        QString normal;
    };
    const Case cases[] = {
        {QStringLiteral("WWW.Example.COM."), QStringLiteral("example.com")},
        {QStringLiteral("www.www.example.com"), QStringLiteral("www.example.com")},
        {QStringLiteral("  .example.com. "), QStringLiteral("example.com")},
        {QStringLiteral("www."), QStringLiteral("www")},
        {QStringLiteral(". www.example.com"), QStringLiteral("example.com")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkRules::normalHost(c.host), c.normal) << qPrintable(c.host);
}

// The cases expect site to lower-case and reduce a host to its registrable domain. Single labels,
// IP addresses and malformed labels come back whole. A host under a listed hosting suffix keeps
// the one label above that suffix, so each user subdomain is its own site.
TEST(LinkRules, SiteOfAHost)
{
    struct Case
    {
        QString host;
        QString site;
    };
    const Case cases[] = {
        {QStringLiteral("localhost"), QStringLiteral("localhost")},
        {QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.20")},
        {QStringLiteral("+1.-2.3"), QStringLiteral("+1.-2.3")},
        {QStringLiteral("mail.Google.com"), QStringLiteral("google.com")},
        {QStringLiteral("www.bbc.co.uk"), QStringLiteral("bbc.co.uk")},
        {QStringLiteral("alice.wordpress.com"), QStringLiteral("alice.wordpress.com")},
        {QStringLiteral("media.alice.wordpress.com"), QStringLiteral("alice.wordpress.com")},
        {QStringLiteral("wordpress.com"), QStringLiteral("wordpress.com")},
        {QStringLiteral("user.github.io"), QStringLiteral("user.github.io")},
        {QStringLiteral("docs.user.github.io"), QStringLiteral("user.github.io")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkRules::site(c.host), c.site) << qPrintable(c.host);
}

TEST(LinkRules, KeptSitesAreNormalHosts)
{
    const LinkRules rules = appFor("https://App.Example.com:8443/start",
                                   {QStringLiteral("https://WWW.Docs.Example.org/path"),
                                    QStringLiteral("www.Status.IO"), QStringLiteral(" . "),
                                    QStringLiteral("cdn.example.net/assets"), QString()},
                                   true, {QStringLiteral("sso.example.com")});
    EXPECT_EQ(rules.home, QStringLiteral("app.example.com"));
    // An entry written without a scheme keeps its path text, while the blank and dot-only entries
    // vanish. That leaves three of the five.
    EXPECT_EQ(rules.kept, (QStringList{QStringLiteral("docs.example.org"), QStringLiteral("status.io"),
                                       QStringLiteral("cdn.example.net/assets")}));
    EXPECT_TRUE(rules.allInside);
    EXPECT_EQ(rules.standIns, QStringList{QStringLiteral("sso.example.com")});

    // A home with no host leaves home empty, and a Unicode host is stored in its xn-- form.
    EXPECT_EQ(LinkRules(QUrl(QStringLiteral("mailto:a@b.c")), {}, false, {}).home, QString());
    EXPECT_EQ(LinkRules(QUrl(QStringLiteral("https://bücher.de/")), {}, false, {}).home,
              QStringLiteral("xn--bcher-kva.de"));
}

// isOwn matches a host that shares the home's site, or a kept site or any subdomain of it at a
// label boundary. A kept entry that carries a path never matches a bare host. The rules keep only
// "status.io" as a plain kept site.
TEST(LinkRules, OwnHosts)
{
    const LinkRules rules = appFor("https://app.example.com/",
                                   {QStringLiteral("status.io"), QStringLiteral("cdn.example.net/assets")});
    struct Case
    {
        QString host;
        bool own;
    };
    // "mystatus.io" fails because the match must start at a dot, not mid-label. "cdn.example.net"
    // fails because its kept entry has "/assets" attached.
    const Case cases[] = {
        {QStringLiteral("example.com"), true},
        {QStringLiteral("login.EXAMPLE.com"), true},
        {QStringLiteral("status.io"), true},
        {QStringLiteral("eu.status.io"), true},
        {QStringLiteral("mystatus.io"), false},
        {QStringLiteral("cdn.example.net"), false},
        {QStringLiteral("example.org"), false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules.isOwn(c.host), c.own) << qPrintable(c.host);

    // With an empty home, an empty host counts as own and a named host does not.
    EXPECT_TRUE(appFor("file:///").isOwn(QString()));
    EXPECT_FALSE(appFor("file:///").isOwn(QStringLiteral("example.com")));
}

// The cases expect isSignIn to recognise listed sign-in hosts and their subdomains, and tenant
// subdomains of identity-provider domains but not the bare domain. On some listed hosts, only
// certain paths count. The first path segment, or the one after a version segment such as "v1.2"
// or "v3", must be exactly "login" or "session", in any case.
TEST(LinkRules, SignInPages)
{
    struct Case
    {
        const char *address;
        bool signIn;
    };
    // "/loginx" and a bare "/v1" fail because the segment must match whole. "notgithub.com/login"
    // fails because the host must match at a label boundary. A sign-in path on an unlisted host
    // such as "example.com/login" counts for nothing.
    const Case cases[] = {
        {"https://accounts.google.com/signin/v2", true},
        {"https://eu.accounts.google.com/", true},
        {"https://tenant.auth0.com/authorize", true},
        {"https://deep.tenant.okta.com/", true},
        {"https://auth0.com/", false},
        {"https://github.com/login", true},
        {"https://www.github.com/login/oauth/authorize", true},
        {"https://github.com/LOGIN", true},
        {"https://github.com/loginx", false},
        {"https://github.com/v1.2/session", true},
        {"https://github.com/v3/login/x", true},
        {"https://github.com/v1", false},
        {"https://github.com/", false},
        {"https://github.com", false},
        {"https://gitlab.com/users/sign_in", true},
        {"https://notgithub.com/login", false},
        {"https://www.amazon.com/ap/signin", true},
        {"https://x.com/i/flow/login", true},
        {"https://example.com/login", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkRules::isSignIn(url(c.address)), c.signIn) << c.address;
}

TEST(LinkRules, Decisions)
{
    const LinkRules rules = appFor("https://app.example.com/", {}, false, {QStringLiteral("sso.corp.test")});
    const LinkRules all = appFor("https://app.example.com/", {}, true);
    // An empty optional marks a request with no known opener page.
    const std::optional<QUrl> none;
    struct Case
    {
        const char *name;
        // Held by reference, which is valid because both rule sets are locals declared before the
        // table.
        const LinkRules &rules;
        const char *address;
        Ask ask;
        std::optional<QUrl> opener;
        Answer answer;
    };
    // Non-web schemes split by kind. about:blank is a pop-up from a script window but ignored from
    // a clicked one. blob and data stay inside. mailto goes outside on a click but is ignored on a
    // load. javascript, file and scheme-less addresses are ignored even with all-inside set.
    const Case cases[] = {
        {"load of an outside host", rules, "https://other.org/", Ask::load(), none, Answer::inside},
        {"own click", rules, "https://www.example.com/x", Ask::click(), none, Answer::inside},
        {"outside click", rules, "https://other.org/", Ask::click(), none, Answer::outside},
        {"sign-in click", rules, "https://accounts.google.com/", Ask::click(), none, Answer::inside},
        {"stand-in click", rules, "https://SSO.corp.test/", Ask::click(), none, Answer::inside},
        {"own new window", rules, "http://example.com/", Ask::newWindow(true), none, Answer::popup},
        {"outside new window", rules, "https://other.org/", Ask::newWindow(false), none, Answer::outside},
        {"all inside click", all, "https://other.org/", Ask::click(), none, Answer::inside},
        {"all inside new window", all, "https://other.org/", Ask::newWindow(true), none, Answer::popup},
        {"pop-up opened by a sign-in page", rules, "https://other.org/", Ask::inPopup(),
         url("https://accounts.google.com/o"), Answer::inside},
        {"pop-up opened by a stand-in", rules, "https://other.org/", Ask::inPopup(),
         url("https://sso.corp.test/"), Answer::inside},
        {"pop-up opened by an own page", rules, "https://other.org/", Ask::inPopup(),
         url("https://example.com/"), Answer::outside},
        {"pop-up without opener to own", rules, "https://example.com/", Ask::inPopup(), none, Answer::inside},
        {"about by script window", rules, "about:blank", Ask::newWindow(false), none, Answer::popup},
        {"about by clicked window", rules, "about:blank", Ask::newWindow(true), none, Answer::ignore},
        {"blob click", rules, "blob:https://example.com/1", Ask::click(), none, Answer::inside},
        {"data in pop-up", rules, "data:text/plain,hi", Ask::inPopup(), none, Answer::inside},
        {"mail clicked", rules, "mailto:a@example.com", Ask::click(), none, Answer::outside},
        {"mail loaded", rules, "mailto:a@example.com", Ask::load(), none, Answer::ignore},
        {"mail by clicked window", rules, "mailto:a@example.com", Ask::newWindow(true), none, Answer::outside},
        {"javascript clicked", all, "javascript:void(0)", Ask::click(), none, Answer::ignore},
        {"file clicked", all, "file:///etc/passwd", Ask::click(), none, Answer::ignore},
        {"no scheme", all, "/relative", Ask::click(), none, Answer::ignore},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rules.decide(url(c.address), c.ask, c.opener), c.answer) << c.name;
}

// arriving judges addresses handed to the app from elsewhere. Own sites stay inside, matching the
// scheme case-insensitively. Foreign hosts go outside even with all-inside set. Schemes other than
// the web ones are ignored.
TEST(LinkRules, ArrivingLinks)
{
    const LinkRules rules = appFor("https://app.example.com/", {}, true);
    EXPECT_EQ(rules.arriving(url("HTTPS://docs.example.com/a")), Answer::inside);
    EXPECT_EQ(rules.arriving(url("https://other.org/")), Answer::outside);
    // Unlike a click, an arriving sign-in page is sent outside.
    EXPECT_EQ(rules.arriving(url("https://accounts.google.com/")), Answer::outside);
    EXPECT_EQ(rules.arriving(url("ftp://example.com/")), Answer::ignore);
}

TEST(LinkRules, SignInContinuesAndFramesLeave)
{
    const LinkRules rules = appFor("https://app.example.com/", {}, false, {QStringLiteral("sso.corp.test")});
    const QUrl signIn = url("https://accounts.google.com/");
    const QUrl own = url("https://example.com/");
    const QUrl other = url("https://other.org/");

    EXPECT_TRUE(rules.continuesSignIn(signIn, other, true));
    EXPECT_TRUE(rules.continuesSignIn(signIn, std::nullopt, true));
    EXPECT_TRUE(rules.continuesSignIn(signIn, own, false));
    EXPECT_FALSE(rules.continuesSignIn(signIn, other, false));
    EXPECT_FALSE(rules.continuesSignIn(signIn, std::nullopt, false));
    EXPECT_TRUE(rules.continuesSignIn(url("https://sso.corp.test/x"), own, false));
    EXPECT_FALSE(rules.continuesSignIn(other, own, true));

    EXPECT_TRUE(rules.mayLeave(QStringLiteral("cdn.example.com"), std::nullopt));
    EXPECT_TRUE(rules.mayLeave(QStringLiteral("other.org"), signIn));
    EXPECT_FALSE(rules.mayLeave(QStringLiteral("other.org"), other));
    EXPECT_FALSE(rules.mayLeave(QStringLiteral("other.org"), std::nullopt));
}

// isDownload always answers yes when the content cannot be shown. When it can, the answer is yes
// only if the disposition begins with the whole word "attachment", in any case.
TEST(LinkRules, Downloads)
{
    struct Case
    {
        bool canShow;
        std::optional<QString> disposition;
        bool download;
    };
    // Spaces, tabs and a no-break space before the word are skipped, but a leading newline is not.
    // A shorter word such as "attach" does not count.
    const Case cases[] = {
        {false, std::nullopt, true},
        {false, QStringLiteral("inline"), true},
        {true, std::nullopt, false},
        {true, QStringLiteral("inline"), false},
        {true, QStringLiteral("  \tATTACHMENT; filename=\"a.pdf\""), true},
        {true, QStringLiteral("\u00a0attachment"), true},
        {true, QStringLiteral("\nattachment"), false},
        {true, QStringLiteral("attach"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkRules::isDownload(c.canShow, c.disposition), c.download)
            << qPrintable(c.disposition.value_or(QStringLiteral("(none)")));
}
