/*
 * Tests LinkClaims, which turns app specs into the hosts each app claims, and LinkRules built from
 * a spec. hosts gives an app's home host with a www variant or known aliases. resolve settles
 * conflicts between apps into a list ordered by app id. file writes that list as JSON, and Claim's
 * encode and decode round-trip single entries.
 */
#include "SiteAppCore/links/LinkClaims.h"

#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/record/AppSpec.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using LinkClaims::Claim;

namespace {

AppSpec spec(const QString &address, bool claimLinks = true)
{
    AppSpec spec(QStringLiteral("app"), QStringLiteral("App"), address);
    spec.claimLinks = claimLinks;
    return spec;
}

LinkClaims::App app(const char *id, const char *address, bool claimLinks = true)
{
    return {QString::fromUtf8(id), spec(QString::fromUtf8(address), claimLinks)};
}

// Builds a QStringList from C strings to keep expected values short.
QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

} // namespace

// Hosts are lowercased, with the trailing dot and www dropped from the home. A www variant is
// added for example.com, bbc.co.uk and the wordpress.com site but not for mail.example.com, and
// ports are dropped. youtube.com brings sorted aliases, while sign-in hosts, other schemes and
// text without a scheme give none.
TEST(LinkClaims, HostsOfAnApp)
{
    const struct
    {
        const char *address;
        QStringList hosts;
    } cases[] = {
        {"https://example.com/start", list({"example.com", "www.example.com"})},
        {"https://WWW.Example.com./", list({"example.com", "www.example.com"})},
        {"http://bbc.co.uk", list({"bbc.co.uk", "www.bbc.co.uk"})},
        {"https://mail.example.com", list({"mail.example.com"})},
        {"https://alice.wordpress.com", list({"alice.wordpress.com", "www.alice.wordpress.com"})},
        {"http://192.168.1.20:8080/", list({"192.168.1.20"})},
        {"http://localhost:3000", list({"localhost"})},
        {"https://youtube.com/feed", list({"m.youtube.com", "www.youtube.com", "youtu.be", "youtube.com"})},
        {"https://m.youtube.com", list({"m.youtube.com"})},
        {"https://github.com", list({"github.com", "www.github.com"})},
        {"https://accounts.google.com/", {}},
        {"https://tenant.okta.com", {}},
        {"ftp://example.com", {}},
        {"file:///Users/me/page.html", {}},
        {"example.com", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkClaims::hosts(spec(QString::fromUtf8(c.address))), c.hosts) << c.address;
}

TEST(LinkClaims, HomeHostAndAliases)
{
    EXPECT_EQ(LinkClaims::host(spec(QStringLiteral("https://WWW.YouTube.com/x"))), QStringLiteral("youtube.com"));
    EXPECT_EQ(LinkClaims::also(spec(QStringLiteral("https://www.youtube.com"))), list({"m.youtube.com", "youtu.be"}));
    EXPECT_EQ(LinkClaims::host(spec(QStringLiteral("mailto:a@example.com"))), QString());
    EXPECT_TRUE(LinkClaims::also(spec(QStringLiteral("https://example.com"))).isEmpty());
}

TEST(LinkClaims, ExceptPathsComeFromProvidersWithPaths)
{
    // Paths come back merged and sorted, and the second call shows two providers combined with
    // host case ignored.
    EXPECT_EQ(LinkClaims::exceptPaths(list({"github.com", "www.github.com"})),
              list({"/login", "/password_reset", "/session", "/sessions", "/signup"}));
    EXPECT_EQ(LinkClaims::exceptPaths(list({"WWW.Slack-Gov.com", "zoom.us"})),
              list({"/oauth", "/signin", "/workspace-signin"}));
    // Wildcard providers and whole-host providers add nothing.
    EXPECT_TRUE(LinkClaims::exceptPaths(list({"tenant.okta.com", "accounts.google.com"})).isEmpty());
    // notgithub.com ends with a provider's name but is not matched, so a bare suffix is not
    // enough.
    EXPECT_TRUE(LinkClaims::exceptPaths(list({"notgithub.com"})).isEmpty());
}

// Claims come out ordered by app id, not by input order. exceptPaths stays nullopt unless a
// provider with paths is among the hosts.
TEST(LinkClaims, ConflictsAndOrder)
{
    // The first app with a home host keeps it; a later one with only that host gets nothing.
    EXPECT_EQ(LinkClaims::resolve({app("b.app", "https://example.com"), app("a.app", "https://example.com/other")}),
              (QList<Claim>{{QStringLiteral("b.app"), list({"example.com", "www.example.com"}), std::nullopt}}));

    // A home claim takes a host that an earlier app holds only as an alias.
    EXPECT_EQ(LinkClaims::resolve({app("tube.app", "https://youtube.com"), app("mobile.app", "https://m.youtube.com")}),
              (QList<Claim>{{QStringLiteral("mobile.app"), list({"m.youtube.com"}), std::nullopt},
                            {QStringLiteral("tube.app"), list({"www.youtube.com", "youtu.be", "youtube.com"}),
                             std::nullopt}}));

    // Apps with claiming off, or with nothing to claim, make no claim.
    EXPECT_EQ(LinkClaims::resolve({app("off.app", "https://example.com", false), app("ftp.app", "ftp://example.org"),
                                   app("hub.app", "https://github.com/me")}),
              (QList<Claim>{{QStringLiteral("hub.app"), list({"github.com", "www.github.com"}),
                             list({"/login", "/password_reset", "/session", "/sessions", "/signup"})}}));
}

TEST(LinkClaims, FileBytes)
{
    // file leaves out apps with claiming off, lists claims by app id, writes exceptPaths only
    // where present, and puts the given id under from and version 1 at the top, with keys sorted.
    const QList<LinkClaims::App> library = {
        app("com.quelmerid.harbrix.tarvock.app.notes", "https://notes.example.com"),
        app("com.quelmerid.harbrix.tarvock.app.hub", "https://github.com"),
        app("com.quelmerid.harbrix.tarvock.app.mail", "https://mail.example.org", false),
    };
    const std::optional<QByteArray> bytes = LinkClaims::file(library, QStringLiteral("com.quelmerid.harbrix.tarvock"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray(R"({
  "claims" : [
    {
      "app" : "com.quelmerid.harbrix.tarvock.app.hub",
      "exceptPaths" : [
        "/login",
        "/password_reset",
        "/session",
        "/sessions",
        "/signup"
      ],
      "hosts" : [
        "github.com",
        "www.github.com"
      ]
    },
    {
      "app" : "com.quelmerid.harbrix.tarvock.app.notes",
      "hosts" : [
        "notes.example.com"
      ]
    }
  ],
  "from" : "com.quelmerid.harbrix.tarvock",
  "version" : 1
}
)"));

    // The same library in another order writes the same bytes.
    EXPECT_EQ(LinkClaims::file({library[2], library[1], library[0]}, QStringLiteral("com.quelmerid.harbrix.tarvock")),
              bytes);

    // With no claims at all file gives nullopt rather than an empty document, both for an empty
    // library and for one holding only a non-claiming app and a sign-in host.
    EXPECT_FALSE(LinkClaims::file({}, QStringLiteral("w")));
    EXPECT_FALSE(LinkClaims::file({library[2], app("sso.app", "https://accounts.google.com")}, QStringLiteral("w")));
}

TEST(LinkClaims, ClaimJson)
{
    const Claim withPaths{QStringLiteral("a"), list({"h.example"}), list({"/login"})};
    const Claim without{QStringLiteral("b"), list({"h.example"}), std::nullopt};
    // Both shapes round-trip, and an absent exceptPaths encodes as no key at all rather than null.
    EXPECT_EQ(Claim::decode(withPaths.encode()), withPaths);
    EXPECT_EQ(Claim::decode(without.encode()), without);
    EXPECT_FALSE(without.encode().contains(QStringLiteral("exceptPaths")));

    // decode refuses a missing or non-string app, a missing hosts, a non-string host, and an
    // exceptPaths that is not an array.
    const char *refused[] = {
        R"({"hosts": []})",
        R"({"app": "a"})",
        R"({"app": 1, "hosts": []})",
        R"({"app": "a", "hosts": [1]})",
        R"({"app": "a", "hosts": [], "exceptPaths": "/login"})",
    };
    for (const char *text : refused)
        EXPECT_FALSE(Claim::decode(QJsonDocument::fromJson(text).object())) << text;
}

TEST(LinkClaims, RulesFromSettingsKeepAliases)
{
    AppSpec tube = spec(QStringLiteral("https://www.youtube.com/"));
    tube.keptSites = list({"https://WWW.Docs.Example.org/path", ""});
    tube.allLinksInside = true;
    // home keeps www, unlike LinkClaims::host. kept holds the lowercased hosts of keptSites, with
    // the empty entry dropped, plus the home's aliases, sorted. The second argument becomes
    // standIns as given.
    const LinkRules rules(tube, list({"sso.example.com"}));
    EXPECT_EQ(rules.home, QStringLiteral("www.youtube.com"));
    EXPECT_EQ(rules.kept, list({"docs.example.org", "m.youtube.com", "youtu.be"}));
    EXPECT_TRUE(rules.allInside);
    EXPECT_EQ(rules.standIns, list({"sso.example.com"}));
    // isOwn is true for youtu.be, which appears only among the kept aliases.
    EXPECT_TRUE(rules.isOwn(QStringLiteral("youtu.be")));

    // A space makes the address unreadable, which leaves home empty and allInside false.
    const LinkRules unreadable(spec(QStringLiteral("https://exa mple.com/")), {});
    EXPECT_EQ(unreadable.home, QString());
    EXPECT_FALSE(unreadable.allInside);
}
