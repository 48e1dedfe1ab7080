/*
 * Checks AppSpec, the stored record of one site app: its defaults, how fromJson decodes strictly
 * for identity and version but leniently for every other field, the encode and toJson output, and
 * the helpers that make and validate ids and map Home to text. decodeWith builds a document from
 * the three identity keys plus extra keys. everyFieldSet sets each of the 30 non-identity fields,
 * using edge-case strings and the largest shortcut numbers, for the round-trip and layout checks.
 */
#include "Printing.h"
#include "SiteAppCore/record/AppSpec.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>

using namespace SiteAppCore;

namespace {

// Valid identity keys shared by the decoding tests, since no record decodes without them.
const QByteArray identity = R"("id":"a","name":"b","address":"c")";

std::optional<AppSpec> decodeWith(const QByteArray &moreKeys)
{
    // An empty moreKeys gives just the identity object, which must decode to the defaults.
    return AppSpec::fromJson("{" + identity + (moreKeys.isEmpty() ? "" : "," + moreKeys) + "}");
}

AppSpec everyFieldSet()
{
    // Name and address hold quotes, slashes, a non-ASCII letter, a newline and a tab, and all of
    // them must survive escaping.
    AppSpec spec(QStringLiteral("mail-x1y2z3"), QStringLiteral("Mail \"Work\" / ü\n\t"),
                 QStringLiteral("https://mail.example.com/inbox?x=1&y=/z"));
    spec.version = 7;
    spec.livesIn = AppSpec::Home::menuBar;
    // Width 360 and zoom 0.1 sit on the lower bounds that decoding accepts.
    spec.width = 360;
    spec.height = 10000;
    spec.zoom = 0.1;
    spec.userAgent = QStringLiteral("Agent/1.0 (X; Y)");
    spec.css = QStringLiteral("body { color: red; } /* c */ \\");
    // The script carries a carriage return and an embedded NUL character.
    spec.script = QStringLiteral("console.log('</script>');\r\n") + QChar(0) + QStringLiteral("end");
    spec.rememberLastPage = false;
    spec.privateMode = true;
    spec.hideTitleBar = true;
    spec.navigationButtons = true;
    spec.keptSites = {QStringLiteral("login.example.com"), QStringLiteral("sso.example.org")};
    spec.allLinksInside = true;
    spec.downloadsFolder = QStringLiteral("/home/someone/Downloads/Mail");
    spec.letterIcon = true;
    // The largest key code and modifier values that still decode; one more is rejected in the
    // lenient cases.
    spec.shortcut = AppSpec::GlobalKey{65535, 4294967295u};
    spec.alwaysOnTop = true;
    spec.openAtLogin = true;
    spec.startHidden = true;
    spec.blockAds = true;
    spec.showUnreadCount = false;
    spec.starter = QStringLiteral("mail");
    spec.starterVersion = -3;
    spec.fixAgent = QStringLiteral("Fix/2");
    spec.fixKeep = {QStringLiteral("accounts.example.com")};
    spec.hide = {QStringLiteral(".banner"), QStringLiteral("#ad > div")};
    spec.offerPasskeys = false;
    spec.claimLinks = true;
    spec.fillPasswords = false;
    return spec;
}

} // namespace

TEST(AppSpec, NewRecordHasTheDefaults)
{
    const AppSpec spec(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_EQ(spec.version, 1);
    EXPECT_EQ(spec.livesIn, AppSpec::Home::dock);
    EXPECT_EQ(spec.width, 1200);
    EXPECT_EQ(spec.height, 800);
    EXPECT_EQ(spec.zoom, 1);
    EXPECT_TRUE(spec.rememberLastPage);
    EXPECT_TRUE(spec.showUnreadCount);
    EXPECT_TRUE(spec.fillPasswords);
    EXPECT_FALSE(spec.shortcut.has_value());
    EXPECT_FALSE(spec.offerPasskeys.has_value());
    // Decoding only the identity keys yields the same defaults the constructor sets.
    EXPECT_EQ(decodeWith({}), spec);
}

TEST(AppSpec, DecodingFailsOnlyForIdentityVersionOrShape)
{
    struct Case
    {
        const char *name;
        QByteArray json;
    };
    // Only these make fromJson return nothing: missing or non-text identity fields, a version that
    // is not a whole number within 64 bits, a non-object top level, or bytes that are not JSON.
    const Case failing[] = {
        {"empty object", "{}"},
        {"no address", R"({"id":"a","name":"b"})"},
        {"null id", R"({"id":null,"name":"b","address":"c"})"},
        {"name not text", R"({"id":"a","name":5,"address":"c"})"},
        {"version as text", "{" + identity + R"(,"version":"2"})"},
        {"version with a fraction", "{" + identity + R"(,"version":7.5})"},
        {"version beyond 64 bits", "{" + identity + R"(,"version":1e30})"},
        {"top level is a list", "[" + identity + "]"},
        {"not JSON", "{" + identity},
        {"nothing", ""},
    };
    for (const Case &c : failing)
        EXPECT_FALSE(AppSpec::fromJson(c.json).has_value()) << c.name;
}

TEST(AppSpec, LenientFieldsFallBackToTheirDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray keys;
        std::function<void(AppSpec &)> expect;
    };
    const auto unchanged = [](AppSpec &) {};
    // Each case names the one change from the defaults expected after decoding, and unchanged
    // means the key was ignored. Bounds read off the cases are width 360 to 10000, height from
    // 240, and zoom 0.1 to 10. version and starterVersion take whole numbers only, and 7.0 still
    // counts as whole. Key names and livesIn values are case-sensitive, unknown keys are skipped,
    // and a shortcut is kept only with both fields present and in range.
    const Case cases[] = {
        {"version null", R"("version":null)", unchanged},
        {"version 7", R"("version":7)", [](AppSpec &s) { s.version = 7; }},
        {"version 7.0 is whole", R"("version":7.0)", [](AppSpec &s) { s.version = 7; }},
        {"width below range", R"("width":100)", unchanged},
        {"width above range", R"("width":20000)", unchanged},
        {"width at lower bound", R"("width":360)", [](AppSpec &s) { s.width = 360; }},
        {"width at upper bound", R"("width":10000)", [](AppSpec &s) { s.width = 10000; }},
        {"width as text", R"("width":"wide")", unchanged},
        {"height just below range", R"("height":239.9)", unchanged},
        {"height at lower bound", R"("height":240)", [](AppSpec &s) { s.height = 240; }},
        {"zoom below range", R"("zoom":0.05)", unchanged},
        {"zoom at lower bound", R"("zoom":0.1)", [](AppSpec &s) { s.zoom = 0.1; }},
        {"zoom at upper bound", R"("zoom":10)", [](AppSpec &s) { s.zoom = 10; }},
        {"livesIn wrong case", R"("livesIn":"menubar")", unchanged},
        {"livesIn menuBar", R"("livesIn":"menuBar")", [](AppSpec &s) { s.livesIn = AppSpec::Home::menuBar; }},
        {"Bool as number", R"("rememberLastPage":0)", unchanged},
        {"Bool as text", R"("privateMode":"yes")", unchanged},
        {"Bool false", R"("fillPasswords":false)", [](AppSpec &s) { s.fillPasswords = false; }},
        {"list with a number", R"("keptSites":["kept",1])", unchanged},
        {"list as text", R"("hide":".ad")", unchanged},
        {"list of texts", R"("fixKeep":["x.example"])", [](AppSpec &s) { s.fixKeep = {QStringLiteral("x.example")}; }},
        {"text as number", R"("css":1)", unchanged},
        {"shortcut without modifiers", R"("shortcut":{"keyCode":3})", unchanged},
        {"shortcut whole", R"("shortcut":{"keyCode":3,"carbonModifiers":256})",
         [](AppSpec &s) { s.shortcut = AppSpec::GlobalKey{3, 256}; }},
        {"shortcut key code too big", R"("shortcut":{"keyCode":65536,"carbonModifiers":256})", unchanged},
        {"shortcut negative modifiers", R"("shortcut":{"keyCode":3,"carbonModifiers":-1})", unchanged},
        {"shortcut modifiers too big", R"("shortcut":{"keyCode":3,"carbonModifiers":4294967296})", unchanged},
        {"shortcut as list", R"("shortcut":[3,256])", unchanged},
        {"offerPasskeys false", R"("offerPasskeys":false)", [](AppSpec &s) { s.offerPasskeys = false; }},
        {"offerPasskeys as text", R"("offerPasskeys":"no")", unchanged},
        {"offerPasskeys null", R"("offerPasskeys":null)", unchanged},
        {"starterVersion whole", R"("starterVersion":4)", [](AppSpec &s) { s.starterVersion = 4; }},
        {"starterVersion with a fraction", R"("starterVersion":4.5)", unchanged},
        {"key in another case", R"("Width":500)", unchanged},
        {"unknown key", R"("colour":"red")", unchanged},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh record, so one case's change cannot leak into the next.
        AppSpec expected(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        c.expect(expected);
        EXPECT_EQ(decodeWith(c.keys), expected) << c.name;
    }
}

TEST(AppSpec, EncodingLeavesOutAbsentOptionals)
{
    const QJsonObject fresh = AppSpec(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")).encode();
    // A new record writes 31 keys: every field except the two optionals that are unset.
    EXPECT_EQ(fresh.size(), 31);
    EXPECT_FALSE(fresh.contains(QStringLiteral("shortcut")));
    EXPECT_FALSE(fresh.contains(QStringLiteral("offerPasskeys")));
    EXPECT_EQ(fresh.value(QStringLiteral("livesIn")).toString(), QStringLiteral("dock"));

    const QJsonObject full = everyFieldSet().encode();
    // Setting shortcut and offerPasskeys adds exactly those two keys, giving 33.
    EXPECT_EQ(full.size(), 33);
    const QJsonObject shortcut = full.value(QStringLiteral("shortcut")).toObject();
    EXPECT_EQ(shortcut.value(QStringLiteral("keyCode")).toInteger(), 65535);
    EXPECT_EQ(shortcut.value(QStringLiteral("carbonModifiers")).toInteger(), 4294967295);
}

TEST(AppSpec, WrittenAndReadBackIsUnchanged)
{
    AppSpec fractions = everyFieldSet();
    fractions.width = 1234.5678;
    fractions.height = 240.1;
    fractions.zoom = 1.0 / 3.0;
    // The largest qint64 has no exact double, so reading it back equal requires the version to be
    // written as an integer. Fractional sizes and a third for zoom check that doubles come back
    // unrounded.
    fractions.version = std::numeric_limits<qint64>::max();
    fractions.offerPasskeys.reset();
    fractions.shortcut.reset();

    for (const AppSpec &spec : {everyFieldSet(), fractions,
                                AppSpec(QString(), QString(), QString())}) {
        const std::optional<QByteArray> json = spec.toJson();
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(AppSpec::fromJson(*json), spec) << json->constData();
    }
}

TEST(AppSpec, StoredFormIsSortedWithEscapedSlashes)
{
    const QByteArray json = *everyFieldSet().toJson();
    // Slashes are escaped as \/, keys are indented two spaces with " : " between key and value,
    // and the text ends with a newline.
    EXPECT_TRUE(json.startsWith("{\n  \"address\" : \"https:\\/\\/mail.example.com\\/inbox?x=1&y=\\/z\",\n"));
    EXPECT_TRUE(json.endsWith("  \"zoom\" : 0.1\n}\n"));
    EXPECT_TRUE(json.contains("  \"version\" : 7,\n"));
    EXPECT_TRUE(json.contains("  \"width\" : 360,\n"));
    EXPECT_TRUE(json.contains("  \"shortcut\" : {\n    \"carbonModifiers\" : 4294967295,\n"
                              "    \"keyCode\" : 65535\n  },\n"));

    // Every key, in alphabetical order: a capital letter sorts as its small one.
    const char *const keys[] = {
        "address", "allLinksInside", "alwaysOnTop", "blockAds", "claimLinks", "css",
        "downloadsFolder", "fillPasswords", "fixAgent", "fixKeep", "height", "hide",
        "hideTitleBar", "id", "keptSites", "letterIcon", "livesIn", "name", "navigationButtons",
        "offerPasskeys", "openAtLogin", "privateMode", "rememberLastPage", "script", "shortcut",
        "showUnreadCount", "starter", "starterVersion", "startHidden", "userAgent", "version",
        "width", "zoom",
    };
    // Only top-level keys follow a newline with exactly two spaces and then a quote, so this
    // counts 33. The shortcut's inner keys are indented four spaces and do not match.
    EXPECT_EQ(json.count("\n  \""), qsizetype(std::size(keys)));
    qsizetype last = -1;
    for (const char *key : keys) {
        // Each key must appear after the one before it, and ASSERT stops at the first one out of
        // order.
        const qsizetype at = json.indexOf("\n  \"" + QByteArray(key) + "\" : ");
        ASSERT_GT(at, last) << key;
        last = at;
    }
}

TEST(AppSpec, NumbersThatCannotBeWrittenFailTheStoredForm)
{
    AppSpec spec(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    // A NaN zoom cannot be written as JSON, so toJson returns nothing instead of producing a
    // broken file.
    spec.zoom = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(spec.toJson().has_value());
}

TEST(AppSpec, ValidIDs)
{
    // Valid ids are non-empty and use only lowercase ASCII letters, digits and "-". A lone "-"
    // passes, while an accented letter fails whether it is precomposed or built with a combining
    // mark.
    const struct
    {
        QString id;
        bool valid;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("-"), true},
        {QStringLiteral("--a--"), true},
        {QStringLiteral("abc-123"), true},
        {QStringLiteral("Abc"), false},
        {QStringLiteral("a_b"), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("a.b"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("é"), false},
        {QStringLiteral("e\u0301"), false},
        {QStringLiteral("a\n"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppSpec::isValidID(c.id), c.valid) << qPrintable(c.id);
}

TEST(AppSpec, IdStemFromTheHost)
{
    const struct
    {
        const char *address;
        const char *stem;
    } cases[] = {
        {"https://www.ExAmple.COM/some/path?q=1", "example-com"},
        {"http://localhost:3000/", "localhost"},
        {"example.com", "site"},
        {"https://a--b.example.com", "a-b-example-com"},
        {"https://www./", "site"},
        {"https://-.-/", "site"},
        {"https://abcdefghijklmnopqrstuvwxyz0123.example", "abcdefghijklmnopqrstuvwxyz0123"},
        {"https://abcdefghijklmnopqrstuvwxy.z12345.example", "abcdefghijklmnopqrstuvwxy-z123"},
        {"https://abcdefghijklmnopqrstuvwxyz123.example", "abcdefghijklmnopqrstuvwxyz123-"},
        {"https://bücher.example/", "xn-bcher-kva-example"},
        {"https://[2001:db8::7]/c=GB", "2001-db8-7"},
        {"https://192.0.2.16:80/", "192-0-2-16"},
        {"mailto:someone@example.com", "site"},
        {"", "site"},
        {"http://[::1", "site"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppSpec::idStem(QString::fromUtf8(c.address)), QString::fromUtf8(c.stem)) << c.address;
}

TEST(AppSpec, NewIDsAreValidAndDiffer)
{
    // A new id is the stem, a "-", and six lowercase letters or digits. Fifty calls giving fifty
    // different ids shows that the suffix changes per call.
    const QRegularExpression shape(QStringLiteral("^example-com-[a-z0-9]{6}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = AppSpec::newID(QStringLiteral("https://www.example.com/"));
        EXPECT_TRUE(shape.match(id).hasMatch()) << qPrintable(id);
        EXPECT_TRUE(AppSpec::isValidID(id));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50);

    const QString longest = AppSpec::newID(QStringLiteral("https://a-very-long-host-name-that-goes-on.example"));
    // A stem capped at 30 characters, plus "-" and six more, gives the longest id of 37.
    EXPECT_EQ(longest.size(), 37);
    EXPECT_TRUE(AppSpec::isValidID(longest));
    // An address without a host still yields a valid id.
    EXPECT_TRUE(AppSpec::isValidID(AppSpec::newID(QStringLiteral("not an address"))));
}

TEST(AppSpec, HomeRawValues)
{
    // allHomes lists dock then menuBar, and each raw value maps back to its Home. homeFromRaw is
    // case-sensitive and gives nothing for empty text.
    EXPECT_EQ(AppSpec::allHomes(), (QList<AppSpec::Home>{AppSpec::Home::dock, AppSpec::Home::menuBar}));
    for (const AppSpec::Home home : AppSpec::allHomes())
        EXPECT_EQ(AppSpec::homeFromRaw(AppSpec::rawValue(home)), home);
    EXPECT_EQ(AppSpec::rawValue(AppSpec::Home::menuBar), QStringLiteral("menuBar"));
    EXPECT_FALSE(AppSpec::homeFromRaw(QStringLiteral("MenuBar")).has_value());
    EXPECT_FALSE(AppSpec::homeFromRaw(QString()).has_value());
}
