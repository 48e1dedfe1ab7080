/*
 * Tests ScriptletPack's manifest decoding, digest-checked and always decompressed content, and the
 * page script that Content builds for a set of hosts. The script runs in a QJSEngine with a
 * pretend location, so the calls that ran can be read from `hits`. Host keys map to a pair of
 * index lists: library texts and calls. recordingContent's library 0 defines hit(), library 1
 * defines a throwing fail(), calls 0 and 1 record "first" and "second", and call 2 runs fail().
 * Other cases cover the size limit, pages where nothing runs, the never-inject list and the script
 * cache.
 */
#include "PackTesting.h"

#include "SiteAppCore/links/LinkRules.h"
#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/ScriptletPack.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Content = ScriptletPack::Content;
using Cached = ScriptletPack::Cached;

namespace {

// Library texts and calls that record what ran in the page's `hits`.
Content recordingContent(const QMap<QString, QList<QList<qint64>>> &hosts)
{
    return Content{{"function hit(name) { hits.push(name); }", "function fail() { throw new Error('no'); }"},
                   {"hit('first')", "hit('second')", "fail()"},
                   hosts};
}

struct Page
{
    QString hostname;
    QString pathname = "/";
    QStringList ancestorOrigins = {};
};

// Runs a page script in a JavaScript engine on a pretend page; the calls that ran.
QStringList runOn(const QString &script, const Page &page)
{
    // A new engine per run, so `hits` and definitions from one page never leak into the next.
    QJSEngine engine;
    QJSValue location = engine.newObject();
    location.setProperty("hostname", page.hostname);
    location.setProperty("pathname", page.pathname);
    // Exposed as a string list; the never-run rules also look at the origins of ancestor frames.
    location.setProperty("ancestorOrigins", engine.toScriptValue(page.ancestorOrigins));
    engine.globalObject().setProperty("location", location);
    engine.globalObject().setProperty("hits", engine.newArray());
    const QJSValue result = engine.evaluate(script);
    EXPECT_FALSE(result.isError()) << qPrintable(result.toString());
    return engine.globalObject().property("hits").toVariant().toStringList();
}

QString hostTableOf(const QString &script)
{
    // 15 is the length of "Object.entries(". The text up to the next "));" is the host table as
    // JSON, compared literally below.
    const qsizetype from = script.indexOf("Object.entries(") + 15;
    return script.mid(from, script.indexOf("));", from) - from);
}

} // namespace

TEST(ScriptletPack, ManifestDecodesAllOrNothing)
{
    // Format 1, version 3, then the content file name and its digest.
    const ScriptletPack pack{1, 3, "2026-04-01", "scriptlets.json.xz", QString(64, 'c')};
    EXPECT_EQ(ScriptletPack::decode(QJsonDocument(pack.toJson()).toJson()), pack);
    EXPECT_EQ(pack.files(), (QList<PackFile>{{"scriptlets.json.xz", QString(64, 'c')}}));

    // Each change alone rejects the manifest: format 2, a file name with a slash, a leading dot or
    // no text, a version given as text, or a null date.
    for (const auto &[key, value] : QList<std::pair<QString, QJsonValue>>{
             {"format", 2}, {"file", "a/b.xz"}, {"file", ".b.xz"}, {"file", ""}, {"version", "3"}, {"date", QJsonValue()}}) {
        QJsonObject manifest = pack.toJson();
        manifest.insert(key, value);
        EXPECT_FALSE(ScriptletPack::decode(QJsonDocument(manifest).toJson())) << qPrintable(key);
    }
}

TEST(ScriptletPack, ContentIsCheckedAndAlwaysDecompressed)
{
    QTemporaryDir dir;
    // Every key maps to library 0 and call 0; "*" is the every-site key.
    const QByteArray json = R"j({"library":["function a() {}"],"calls":["a()"],"hosts":{"*":[[0],[0]]}})j";
    const QByteArray packed = PackTesting::xz(json);
    // The ".bin" name still decodes, so decompression does not depend on the extension.
    PackTesting::writeFile(dir.path() + "/good.bin", packed);
    PackTesting::writeFile(dir.path() + "/plain.json", json);
    PackTesting::writeFile(dir.path() + "/broken.xz", PackTesting::xz("{\"library\": 1}"));

    const ScriptletPack good{1, 1, "", "good.bin", BlockPack::sha256(packed)};
    EXPECT_EQ(good.content(dir.path()), (Content{{"function a() {}"}, {"a()"}, {{"*", {{0}, {0}}}}}));

    // Rejected in turn: plain JSON even with its true digest, an upper-case digest, the digest of
    // the uncompressed bytes, content JSON of the wrong shape, and a missing file.
    const QList<ScriptletPack> bad = {
        {1, 1, "", "plain.json", BlockPack::sha256(json)},
        {1, 1, "", "good.bin", BlockPack::sha256(packed).toUpper()},
        {1, 1, "", "good.bin", BlockPack::sha256(json)},
        {1, 1, "", "broken.xz", BlockPack::sha256(PackTesting::xz("{\"library\": 1}"))},
        {1, 1, "", "missing.xz", BlockPack::sha256(packed)},
    };
    for (const ScriptletPack &pack : bad)
        EXPECT_FALSE(pack.content(dir.path())) << qPrintable(pack.file);
}

TEST(ScriptletPack, WildcardKeysCoverNamesUnderAnyPublicSuffix)
{
    // "n.*" stands for n under any public suffix. The site key is given in upper case to show it
    // is lower-cased.
    const Content content = recordingContent({{"n.*", {{0}, {0}}}, {"m.n.co.uk", {{0}, {1}}}});
    const auto script = content.script({"W.n.co.uk"});
    ASSERT_TRUE(script);
    // Kept are the exact key under the site's domain (m.n.co.uk), the wildcard resolved to
    // n.co.uk, and the site itself. The numbers index the run groups in the script, not the hosts'
    // lists.
    EXPECT_EQ(hostTableOf(*script), R"({"m.n.co.uk":0,"n.co.uk":1,"w.n.co.uk":1})");
    // s.w.n.co.uk has no key of its own; the script walks up its suffixes and finds w.n.co.uk.
    EXPECT_EQ(runOn(*script, {"s.w.n.co.uk"}), QStringList{"first"}) << "found through the suffix walk";
    EXPECT_EQ(runOn(*script, {"n.co.uk"}), QStringList{"first"});
    EXPECT_EQ(runOn(*script, {"m.n.co.uk"}), QStringList{"second"});
    EXPECT_EQ(runOn(*script, {"other.co.uk"}), QStringList{});
}

TEST(ScriptletPack, AKeyForTheSiteItselfSuppressesWildcards)
{
    const Content content = recordingContent({{"n.*", {{0}, {0}}}, {"n.co.uk", {{0}, {1}}}});
    const auto script = content.script({"w.n.co.uk"});
    ASSERT_TRUE(script);
    // An exact key for n.co.uk keeps "n.*" out of the table, and one for the single-label
    // "intranet" keeps "intranet.*" out.
    EXPECT_EQ(hostTableOf(*script), R"({"n.co.uk":0})");

    const Content single = recordingContent({{"intranet", {{0}, {0}}}, {"intranet.*", {{0}, {1}}}});
    const auto local = single.script({"intranet"});
    ASSERT_TRUE(local);
    EXPECT_EQ(hostTableOf(*local), R"({"intranet":0})");
}

TEST(ScriptletPack, TheEverySiteKeyAndNoMatch)
{
    const auto everywhere = recordingContent({{"*", {{0}, {0}}}, {"else.com", {{0}, {1}}}}).script({"site.org"});
    ASSERT_TRUE(everywhere);
    // Only "*" remains because else.com does not concern site.org. It then runs on any page of the
    // site.
    EXPECT_EQ(hostTableOf(*everywhere), R"({"*":0})");
    EXPECT_EQ(runOn(*everywhere, {"any.site.org"}), QStringList{"first"});

    EXPECT_FALSE(recordingContent({{"else.com", {{0}, {0}}}}).script({"site.org"}));
    // With no key matching, or no hosts given, there is no script at all.
    EXPECT_FALSE(recordingContent({{"else.com", {{0}, {0}}}}).script({}));
}

TEST(ScriptletPack, LibraryTextsOnceAndCallsAsListed)
{
    // site.org lists library 0 twice and the out-of-range 7 and -1. Its calls are second, second,
    // the out-of-range 9, fail() and first. fail() throws because library 1 is not included.
    const Content content = recordingContent({{"site.org", {{0, 0, 7, -1}, {1, 1, 9, 2, 0}}},
                                              {"shop.site.org", {{0}}}});
    const auto script = content.script({"site.org"});
    ASSERT_TRUE(script);
    EXPECT_EQ(script->count("function hit(name)"), 1);
    EXPECT_FALSE(script->contains("function fail()")) << "only the library texts a selected key names";
    EXPECT_EQ(runOn(*script, {"shop.site.org"}), QStringList{}) << "a key without calls has an empty run";
    const Content failing = recordingContent({{"site.org", {{0, 1}, {1, 2, 0}}}});
    // fail()'s error is caught per call, so "first" still runs after it.
    EXPECT_EQ(runOn(*failing.script({"site.org"}), {"site.org"}), (QStringList{"second", "first"}))
        << "a failing call leaves the next ones running";
    EXPECT_EQ(runOn(*script, {"site.org"}), (QStringList{"second", "second", "first"}))
        << "a call twice runs twice; indices out of range are skipped";
}

TEST(ScriptletPack, ScriptsLongerThanTheLimitAreNotHandedOut)
{
    const auto sized = [](qsizetype libraryLength) {
        // The script for a single library text of the given length, with no calls.
        return Content{{QString(libraryLength, 'x')}, {}, {{"*", {{0}, {}}}}}.script({"site.org"});
    };
    // Everything but the one library character, measured in UTF-8 bytes, which is how the limit is
    // counted.
    const qsizetype base = sized(1)->toUtf8().size() - 1;
    const auto exact = sized(ScriptletPack::limit - base);
    ASSERT_TRUE(exact);
    // A script of exactly the limit is handed out; one byte more gives nullopt.
    EXPECT_EQ(exact->toUtf8().size(), ScriptletPack::limit);
    EXPECT_FALSE(sized(ScriptletPack::limit - base + 1));
}

TEST(ScriptletPack, NothingRunsWhereScriptletsNeverRun)
{
    const auto script = recordingContent({{"*", {{0}, {0}}}}).script({"example.com"});
    ASSERT_TRUE(script);
    struct Case
    {
        Page page;
        bool runs;
    };
    // Hosts on the never list and their subdomains never run, regardless of case. A listed path
    // matches whole segments ("/login" and "/login/device" but not "/loginx"). A frame with no
    // hostname is judged by its ancestor origins, port included. A host that only ends in the same
    // letters without a dot before them still runs.
    const QList<Case> cases = {
        {{"accounts.google.com"}, false},
        {{"eu.accounts.google.com"}, false},
        {{"tenant.auth0.com"}, false},
        {{"checkout.stripe.com"}, false},
        {{"github.com", "/login"}, false},
        {{"github.com", "/login/device"}, false},
        {{"github.com", "/loginx"}, true},
        {{"GitHub.com", "/explore"}, true},
        {{"", "/", {"https://github.com:443"}}, false},
        {{"", "/", {"https://example.com"}}, true},
        {{"notaccounts.google.com"}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!runOn(*script, c.page).isEmpty(), c.runs) << qPrintable(c.page.hostname + c.page.pathname);
}

TEST(ScriptletPack, TheNeverListStartsWithTheSignInTable)
{
    const QList<ScriptletPack::NeverEntry> &never = ScriptletPack::neverInject();
    const QList<LinkRules::SignInEntry> &signIn = LinkRules::signIn();
    // The never list starts with one entry per sign-in entry, followed by 9 more.
    ASSERT_EQ(never.size(), signIn.size() + 9);
    for (qsizetype i = 0; i < signIn.size(); ++i) {
        EXPECT_FALSE(never[i].host.startsWith("*."));
        // Each copied host is a suffix of its sign-in host and has no "*." prefix, with the same
        // paths.
        EXPECT_TRUE(signIn[i].host.endsWith(never[i].host));
        EXPECT_EQ(never[i].paths, signIn[i].paths);
    }
}

TEST(ScriptletPack, TheScriptCacheKeepsScriptsUnderTheirKey)
{
    const ScriptletPack pack{1, 3, "", "s.xz", QString(64, 'd')};
    // Hosts are lower-cased for the key, the shell string is part of it, and the key is always 64
    // characters long.
    const QString key = pack.cacheKey({"Mail.Example.com"}, "shell 2");
    EXPECT_EQ(key, pack.cacheKey({"mail.example.com"}, "shell 2"));
    EXPECT_NE(key, pack.cacheKey({"mail.example.com"}, "shell 3"));
    EXPECT_EQ(key.size(), 64);

    const QString script = "hits.push('\u00e9');\n";
    const QByteArray file = ScriptletPack::cacheFile(script, key);
    // The cache file round-trips the script under the key it was written with; under another key
    // it reads as notCached.
    EXPECT_EQ(ScriptletPack::cached(file, key), (Cached{Cached::Kind::script, script}));
    EXPECT_EQ(ScriptletPack::cached(file, pack.cacheKey({}, "shell 2")).kind, Cached::Kind::notCached);
    QByteArray changed = file;
    // One changed byte near the end makes the file read as notCached, not as a different script.
    changed[changed.size() - 2] = 'x';
    EXPECT_EQ(ScriptletPack::cached(changed, key).kind, Cached::Kind::notCached);
    // nullopt is stored as noScript, which is distinct from notCached. A file holding only the key
    // line is notCached.
    EXPECT_EQ(ScriptletPack::cached(ScriptletPack::cacheFile(std::nullopt, key), key), (Cached{Cached::Kind::noScript, {}}));
    EXPECT_EQ(ScriptletPack::cached(key.toUtf8() + "\n", key).kind, Cached::Kind::notCached);
}
