/*
 * Tests ShellConfig's helpers that turn an AppSpec into shell behaviour: fixed agent strings and
 * names, choosing between an options record and a seed record, and sorting a changed record into
 * edit kinds. They also cover host matching, injected script and style text, the start page, the
 * zoom range, presence, and the edit notification posted on the session bus. Most tests build a
 * spec through specAt, change one or two fields, and compare one helper's result.
 */
#include "SiteAppCore/record/ShellConfig.h"

#include "Printing.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/MadeBy.h"

#include "Platform/DistributedNotification.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace SiteAppCore;
using Edit = ShellConfig::Edit;

namespace {

AppSpec specAt(const QString &address)
{
    // Every spec from specAt shares this id and name, so two of them differ only by address unless
    // a test changes more.
    return AppSpec(QStringLiteral("mail-x1y2z3"), QStringLiteral("Mail"), address);
}

QByteArray jsonOf(const AppSpec &spec)
{
    // Feeds spec() the bytes a stored record would hold. It dereferences the result of toJson
    // directly.
    return *spec.toJson();
}

} // namespace

TEST(ShellConfig, Constants)
{
    // The lengths pin the agent strings, so any change to them fails here as well as in the full
    // comparisons below.
    EXPECT_EQ(ShellConfig::chromeAgent().size(), 117);
    EXPECT_EQ(ShellConfig::iPhoneAgent().size(), 135);
    EXPECT_TRUE(ShellConfig::chromeAgent().contains(u"Chrome/143.0.0.0 Safari/537.36"));
    EXPECT_TRUE(ShellConfig::iPhoneAgent().endsWith(u"Mobile/15E148 Safari/604.1"));
    EXPECT_EQ(ShellConfig::chromeAgent(),
              QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, "
                             "like Gecko) Chrome/143.0.0.0 Safari/537.36"));
    EXPECT_EQ(ShellConfig::iPhoneAgent(),
              QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 18_6 like Mac OS X) AppleWebKit/605.1.15 "
                             "(KHTML, like Gecko) Version/26.0 Mobile/15E148 Safari/604.1"));
    EXPECT_EQ(ShellConfig::editNotificationName(), QStringLiteral("com.quelmerid.harbrix.tarvock.edit"));
    EXPECT_EQ(ShellConfig::safariAgentTail(26), QStringLiteral("Version/26.0 Safari/605.1.15"));
    EXPECT_EQ(MadeBy::key(), QStringLiteral("TarvockMadeBy"));
    EXPECT_EQ(MadeBy::makerKey(), QStringLiteral("maker"));
    EXPECT_EQ(ShellConfig::optionsURL(QStringLiteral("/home/u/.local/share"), QStringLiteral("a.b.app.x")),
              QStringLiteral("/home/u/.local/share/a.b.app.x/options.json"));
}

TEST(ShellConfig, SpecPrefersOptionsThenSeed)
{
    AppSpec options = specAt(QStringLiteral("https://options.example"));
    AppSpec seed = specAt(QStringLiteral("https://seed.example"));
    const QByteArray broken = "{\"id\":";
    // spec() uses the options bytes when they parse to a spec and otherwise falls back to the
    // seed. Broken JSON, an empty object and absent bytes all fall through. The result is nullopt
    // only when neither input yields a spec.
    EXPECT_EQ(ShellConfig::spec(jsonOf(options), jsonOf(seed)), options);
    EXPECT_EQ(ShellConfig::spec(broken, jsonOf(seed)), seed);
    EXPECT_EQ(ShellConfig::spec(QByteArray("{}"), jsonOf(seed)), seed);
    EXPECT_EQ(ShellConfig::spec(std::nullopt, jsonOf(seed)), seed);
    EXPECT_EQ(ShellConfig::spec(jsonOf(options), std::nullopt), options);
    EXPECT_FALSE(ShellConfig::spec(broken, broken).has_value());
    EXPECT_FALSE(ShellConfig::spec(std::nullopt, std::nullopt).has_value());
}

TEST(ShellConfig, EditsBetweenRecords)
{
    // Each row names a change to a copy of the base record and the set of Edit kinds that edits()
    // must report for it.
    struct Case
    {
        const char *name;
        std::function<void(AppSpec &)> change;
        QSet<Edit> kinds;
    };
    // Name, version, id, home, icon, starter and fix fields map to no kind. Setting offerPasskeys
    // to either true or false needs a reload. A reordered hide list counts as a change, so order
    // matters.
    const Case cases[] = {
        {"nothing", [](AppSpec &) {}, {}},
        {"name only", [](AppSpec &s) { s.name = QStringLiteral("Other"); }, {}},
        {"fields without a kind",
         [](AppSpec &s) {
             s.version = 2;
             s.id = QStringLiteral("x");
             s.livesIn = AppSpec::Home::menuBar;
             s.letterIcon = true;
             s.starter = QStringLiteral("s");
             s.starterVersion = 3;
             s.fixAgent = QStringLiteral("f");
             s.fixKeep = {QStringLiteral("k")};
             s.claimLinks = true;
         },
         {}},
        {"css and width", [](AppSpec &s) { s.css = QStringLiteral("a{}"); s.width = 900; },
         {Edit::reload, Edit::nextOpen}},
        {"zoom", [](AppSpec &s) { s.zoom = 1.25; }, {Edit::zoom}},
        {"passkeys chosen", [](AppSpec &s) { s.offerPasskeys = true; }, {Edit::reload}},
        {"passkeys refused", [](AppSpec &s) { s.offerPasskeys = false; }, {Edit::reload}},
        {"hide reordered", [](AppSpec &s) { s.hide = {QStringLiteral(".b"), QStringLiteral(".a")}; },
         {Edit::reload}},
        {"agent", [](AppSpec &s) { s.userAgent = ShellConfig::chromeAgent(); }, {Edit::reload}},
        {"passwords", [](AppSpec &s) { s.fillPasswords = false; }, {Edit::reload}},
        {"address", [](AppSpec &s) { s.address = QStringLiteral("https://other.example"); }, {Edit::home}},
        {"downloads", [](AppSpec &s) { s.downloadsFolder = QStringLiteral("/tmp"); }, {Edit::links}},
        {"kept sites", [](AppSpec &s) { s.keptSites = {QStringLiteral("b.example")}; }, {Edit::links}},
        {"start hidden", [](AppSpec &s) { s.startHidden = true; }, {Edit::nextOpen}},
        {"private", [](AppSpec &s) { s.privateMode = true; }, {Edit::nextOpen}},
        {"shortcut modifiers", [](AppSpec &s) { s.shortcut = AppSpec::GlobalKey{3, 512}; }, {Edit::keys}},
        {"shortcut removed", [](AppSpec &s) { s.shortcut.reset(); }, {Edit::keys}},
        {"on top, login and count",
         [](AppSpec &s) { s.alwaysOnTop = true; s.openAtLogin = true; s.showUnreadCount = false; },
         {Edit::onTop, Edit::login, Edit::count}},
    };
    AppSpec before = specAt(QStringLiteral("https://mail.example.com"));
    // The base record carries a hide list and a shortcut so that reordering, changing and removing
    // them are real changes. For example, {3, 256} becoming {3, 512} reports keys.
    before.hide = {QStringLiteral(".a"), QStringLiteral(".b")};
    before.shortcut = AppSpec::GlobalKey{3, 256};
    for (const Case &c : cases) {
        // Each row starts from a fresh copy, so changes never pile up across rows.
        AppSpec after = before;
        c.change(after);
        // The result is a set, so a row touching several fields reports each kind once, as css and
        // width give reload and nextOpen.
        EXPECT_EQ(ShellConfig::edits(before, after), c.kinds) << c.name;
    }
}

TEST(ShellConfig, OwnHost)
{
    const AppSpec spec = specAt(QStringLiteral("https://WWW.Example.COM/inbox"));
    EXPECT_EQ(ShellConfig::homeHost(spec), QStringLiteral("example.com"));
    const struct
    {
        const char *host;
        bool own;
    } cases[] = {
        {"example.com", true},
        {"EXAMPLE.COM", true},
        {"www.example.com", true},
        {"mail.eu.example.com", true},
        {"notexample.com", false},
        {"example.com.evil.test", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShellConfig::isOwnHost(QString::fromUtf8(c.host), spec), c.own) << c.host;

    const AppSpec hostless = specAt(QStringLiteral("not an address"));
    // An address with no host gives an empty home host, and nothing counts as its own host.
    EXPECT_EQ(ShellConfig::homeHost(hostless), QString());
    EXPECT_FALSE(ShellConfig::isOwnHost(QString(), hostless));
    // A non-ASCII host comes back in its punycode form.
    EXPECT_EQ(ShellConfig::homeHost(specAt(QStringLiteral("https://bücher.example/"))),
              QStringLiteral("xn--bcher-kva.example"));
}

TEST(ShellConfig, UserScriptRunsOnlyOnTheOwnSite)
{
    const AppSpec spec = specAt(QStringLiteral("https://www.example.com/"));
    EXPECT_EQ(ShellConfig::userScript(QStringLiteral("alert(\"hi\");"), spec),
              QStringLiteral("(function(){var h=location.hostname.toLowerCase(),s=\"example.com\";"
                             "if(h!==s&&h!=='www.'+s&&!h.endsWith('.'+s))return;\n"
                             "alert(\"hi\");\n})();"));
    // The wrapper is produced even for an empty script and a hostless spec; only the inserted host
    // and the body change.
    EXPECT_EQ(ShellConfig::userScript(QString(), specAt(QStringLiteral("nothing"))),
              QStringLiteral("(function(){var h=location.hostname.toLowerCase(),s=\"\";"
                             "if(h!==s&&h!=='www.'+s&&!h.endsWith('.'+s))return;\n\n})();"));
}

TEST(ShellConfig, UserStyleAddsHideRulesThenCss)
{
    // head and tail are the fixed parts of the style injector; only the quoted text between them
    // changes from case to case.
    const QString head = QStringLiteral(
        "(function(){var s=document.createElement('style');s.setAttribute('data-tarvock','');s.textContent=");
    const QString tail = QStringLiteral(";(document.head||document.documentElement).appendChild(s);})();");

    AppSpec spec = specAt(QStringLiteral("https://example.com"));
    // With no hide rules and no css, the style text is an empty quoted string, not left out.
    EXPECT_EQ(ShellConfig::userStyle(spec), head + QStringLiteral("\"\"") + tail);

    spec.hide = {QStringLiteral(".ad"), QStringLiteral("body")};
    // The unsafe "body" selector is dropped by the same filter HideRule::css applies.
    EXPECT_EQ(ShellConfig::userStyle(spec), head + QStringLiteral("\".ad { display: none !important; }\"") + tail);

    spec.css = QStringLiteral("a[href^=\"https://x\"] { color: red }\n");
    // Hide rules come first, then a newline, then the css. Double quotes and newlines are escaped
    // so the whole text stays one string literal.
    EXPECT_EQ(ShellConfig::userStyle(spec),
              head + QStringLiteral("\".ad { display: none !important; }\\na[href^=\\\"https://x\\\"] { color: red }\\n\"")
                  + tail);

    spec.hide.clear();
    spec.css = QStringLiteral("</style>'");
    // With no hide rules there is no leading newline. "</style>" and a single quote pass through
    // unescaped, since the text sits in a double-quoted literal assigned to textContent.
    EXPECT_EQ(ShellConfig::userStyle(spec), head + QStringLiteral("\"</style>'\"") + tail);
}

TEST(ShellConfig, StartPage)
{
    struct Case
    {
        const char *name;
        std::optional<QString> lastPage;
        bool privateMode;
        bool remember;
        const char *answer;
    };
    const QString home = QStringLiteral("https://mail.example.com:8443/inbox");
    // The last page is used only when remembering is on, private mode is off, and the page is
    // absolute with the same scheme, host and port as home. Every other case falls back to the
    // home address with its port and path.
    const Case cases[] = {
        {"same site", QStringLiteral("https://mail.example.com:8443/thread/1?x=2"), false, true,
         "https://mail.example.com:8443/thread/1?x=2"},
        {"no last page", std::nullopt, false, true, "https://mail.example.com:8443/inbox"},
        {"other host", QStringLiteral("https://evil.example:8443/"), false, true,
         "https://mail.example.com:8443/inbox"},
        {"other port", QStringLiteral("https://mail.example.com/"), false, true,
         "https://mail.example.com:8443/inbox"},
        {"other scheme", QStringLiteral("http://mail.example.com:8443/"), false, true,
         "https://mail.example.com:8443/inbox"},
        {"relative page", QStringLiteral("/thread/1"), false, true, "https://mail.example.com:8443/inbox"},
        {"private", QStringLiteral("https://mail.example.com:8443/thread/1"), true, true,
         "https://mail.example.com:8443/inbox"},
        {"not remembered", QStringLiteral("https://mail.example.com:8443/thread/1"), false, false,
         "https://mail.example.com:8443/inbox"},
    };
    for (const Case &c : cases) {
        AppSpec spec = specAt(home);
        spec.privateMode = c.privateMode;
        spec.rememberLastPage = c.remember;
        const std::optional<QUrl> start = ShellConfig::startURL(c.lastPage, spec);
        ASSERT_TRUE(start.has_value()) << c.name;
        EXPECT_EQ(start->toString(QUrl::FullyEncoded), QString::fromUtf8(c.answer)) << c.name;
    }

    AppSpec files = specAt(QStringLiteral("file:///tmp/a.html"));
    // A file home gives its own address, even when the last page also uses the file scheme.
    EXPECT_EQ(ShellConfig::startURL(QStringLiteral("file:///etc/passwd"), files),
              QUrl(QStringLiteral("file:///tmp/a.html")));
    // A home address that does not parse gives no start page at all.
    EXPECT_FALSE(ShellConfig::startURL(QStringLiteral("https://a.example"),
                                       specAt(QStringLiteral("http://[::1")))
                     .has_value());
}

TEST(ShellConfig, ZoomPresenceAndWindow)
{
    const struct
    {
        double zoom;
        double shown;
    } zooms[] = {{0.1, 0.5}, {10, 2}, {1.25, 1.25}, {0.5, 0.5}, {2, 2},
                 {std::numeric_limits<double>::quiet_NaN(), 0.5}};
    for (const auto &z : zooms) {
        AppSpec spec = specAt(QStringLiteral("https://example.com"));
        spec.zoom = z.zoom;
        EXPECT_EQ(ShellConfig::zoom(spec), z.shown) << z.zoom;
    }

    // A dock app quits on close and always shows its window at start, whatever startHidden says. A
    // menu-bar app hides instead, and skips the window only when startHidden is set.
    const struct
    {
        AppSpec::Home home;
        bool startHidden;
        Presence::Act act;
        bool showsWindow;
    } presences[] = {
        {AppSpec::Home::dock, false, Presence::Act::quit, true},
        {AppSpec::Home::dock, true, Presence::Act::quit, true},
        {AppSpec::Home::menuBar, false, Presence::Act::hide, true},
        {AppSpec::Home::menuBar, true, Presence::Act::hide, false},
    };
    for (const auto &p : presences) {
        AppSpec spec = specAt(QStringLiteral("https://example.com"));
        spec.livesIn = p.home;
        spec.startHidden = p.startHidden;
        EXPECT_EQ(ShellConfig::presenceAct(spec), p.act);
        EXPECT_EQ(ShellConfig::showsWindowAtStart(spec), p.showsWindow);
    }
}

TEST(ShellConfig, EditRequestTravelsOnTheSessionBus)
{
    Platform::DistributedObserver observer(ShellConfig::editNotificationName());
    // The observer must be listening before the post; otherwise nothing would be subscribed when
    // the notification goes out.
    ASSERT_TRUE(observer.isListening());
    QSignalSpy requests(&observer, &Platform::DistributedObserver::received);
    const QString bundleId = QStringLiteral("com.quelmerid.harbrix.tarvock.app.mail-x1y2z3");
    ASSERT_TRUE(Platform::DistributedNotification::post(ShellConfig::editNotificationName(), bundleId));
    // wait runs the event loop for up to five seconds, which is what lets the bus deliver the
    // signal.
    ASSERT_TRUE(requests.wait(5000));
    // The first argument of the received signal is the posted bundle id, unchanged.
    EXPECT_EQ(requests.first().first().toString(), bundleId);
}
