/*
 * Tests GalleryPack's manifest decoding, the rules that reject a whole pack, listing, grouping and
 * search, matching an address to an entry, digest-checked icon reads, the shipped copy, and an
 * install through PackFeed from a local TLS server. The helpers build a known-good entry as JSON,
 * wrap entries in a manifest and change one key of it. As a result, each rejection case differs
 * from a pack that decodes by a single field. In-memory entries come from entryOf and go through
 * toJson and decode for round trips.
 */
#include "Await.h"
#include "PackTesting.h"
#include "TlsTestServer.h"

#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/FeedFetch.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/packs/PackFeed.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Entry = GalleryPack::Entry;

namespace {

// The baseline entry that decodes. The rejection cases change only one of its keys, so a failure
// can be traced to that key.
QJsonObject goodEntry(const QString &id = "mail")
{
    return QJsonObject{{"id", id},
                       {"v", 2},
                       {"name", "Mail"},
                       {"group", "mail"},
                       {"address", "https://mail.example.com/"},
                       {"line", "Your mail"},
                       {"show", true}};
}

// Format 1 is the default because a manifest of format 2 is rejected. The fixed version 4 is why
// the install test expects installed(4) and a folder named 4.
QByteArray manifestWith(const QList<QJsonObject> &entries, qint64 format = 1)
{
    QJsonArray array;
    for (const QJsonObject &entry : entries)
        array.append(entry);
    return QJsonDocument(QJsonObject{{"format", format}, {"version", 4}, {"date", "2026"}, {"entries", array}}).toJson();
}

// The manifest of one good entry changed by `change`.
QByteArray manifestWithEntry(const std::function<void(QJsonObject &)> &change)
{
    QJsonObject entry = goodEntry();
    change(entry);
    return manifestWith({entry});
}

// The returned mutator inserts the key or overwrites an existing one, so the same helper both adds
// optional keys and breaks required ones.
std::function<void(QJsonObject &)> setKey(const QString &key, const QJsonValue &value)
{
    return [key, value](QJsonObject &entry) { entry.insert(key, value); };
}

// Replaces the whole "fix" object with one that holds only `key`, so each fix field is tested with
// the others absent.
std::function<void(QJsonObject &)> setFix(const QString &key, const QJsonValue &value)
{
    return [key, value](QJsonObject &entry) { entry.insert("fix", QJsonObject{{key, value}}); };
}

// Builds an entry without going through JSON, with revision 1, empty icon, digest and fix, and (by
// default) the line "A site" and shown.
Entry entryOf(const QString &id, const QString &name, const QString &group, const QString &address,
              const QString &line = "A site", bool show = true)
{
    return Entry{id, 1, name, group, address, line, {}, {}, show, {}};
}

QStringList namesOf(const QList<Entry> &entries)
{
    QStringList names;
    for (const Entry &entry : entries)
        names.append(entry.name);
    return names;
}

} // namespace

TEST(GalleryPack, DecodesWhatItWrites)
{
    // Format 1, version 9. The entries are set below so one can be given every optional field.
    GalleryPack pack{1, 9, "2026-05-01", {}};
    Entry full = entryOf("chat-2", "Chat", "chat", "https://www.Chat.example.com/app");
    full.icon = "chat.png";
    // 64 characters, the length of a hex SHA-256 digest. Its content is not checked here.
    full.iconSha256 = QString(64, 'a');
    full.fix = GalleryPack::Fix{{"login.example.com"}, "Agent/1", QList<double>{800, 600}, {".banner"}};
    pack.entries = {full, entryOf("plain", "Plain", "work", "https://plain.example.com", "Plain", false)};

    // Round trip: toJson, then bytes, then decode must give back an equal pack, including the fix
    // and the hidden entry.
    const auto decoded = GalleryPack::decode(QJsonDocument(pack.toJson()).toJson());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, pack);
    // files() lists only entries that have an icon, as name plus digest. "plain" has none, so one
    // file results.
    EXPECT_EQ(decoded->files(), (QList<PackFile>{{"chat.png", QString(64, 'a')}}));
    EXPECT_EQ(full.host(), "chat.example.com");
    // An entry whose fix is empty is written without a "fix" key at all.
    EXPECT_FALSE(pack.toJson()["entries"].toArray()[1].toObject().contains("fix"));

    const auto withNulls = GalleryPack::decode(manifestWithEntry([](QJsonObject &e) {
        e.insert("icon", QJsonValue::Null);
        e.insert("fix", QJsonObject{{"size", QJsonValue::Null}, {"keep", QJsonValue::Null}});
    }));
    ASSERT_TRUE(withNulls) << "null counts as an absent optional key";
    // A fix whose fields are all null decodes to the default Fix, the same as one with no keys.
    EXPECT_EQ(withNulls->entries[0].fix, GalleryPack::Fix());
}

TEST(GalleryPack, OneBadEntryRejectsThePack)
{
    struct Case
    {
        const char *name;
        QByteArray manifest;
        bool decodes;
    };
    // Each case names the single change from goodEntry. Limits seen here: names up to 120 scalars,
    // lines up to 200, user agents under 400, keep hosts up to 253 characters, and sizes from 360
    // x 240 up to at least 10000 x 10000. The name limit counts scalars, not UTF-16 units, because
    // 120 astral scalars still decode. A digest that is "not hex" still decodes; it only fails
    // later when icon() compares bytes.
    const QList<Case> cases = {
        {"format 2", manifestWith({goodEntry()}, 2), false},
        {"two entries with one id", manifestWith({goodEntry(), goodEntry()}), false},
        {"id with upper case", manifestWithEntry(setKey("id", "Mail")), false},
        {"id with underscore", manifestWithEntry(setKey("id", "my_mail")), false},
        {"revision 0", manifestWithEntry(setKey("v", 0)), false},
        {"fractional revision", manifestWithEntry(setKey("v", 1.5)), false},
        {"show as text", manifestWithEntry(setKey("show", "true")), false},
        {"icon without digest", manifestWithEntry(setKey("icon", "m.png")), false},
        {"digest without icon", manifestWithEntry(setKey("iconSha256", "ab")), false},
        {"icon name with a dot first", manifestWithEntry([](QJsonObject &e) { e["icon"] = ".m.png"; e["iconSha256"] = "ab"; }), false},
        {"icon name with a slash", manifestWithEntry([](QJsonObject &e) { e["icon"] = "a/m.png"; e["iconSha256"] = "ab"; }), false},
        {"icon and digest", manifestWithEntry([](QJsonObject &e) { e["icon"] = "m.png"; e["iconSha256"] = "not hex"; }), true},
        {"http address", manifestWithEntry(setKey("address", "http://mail.example.com/")), false},
        {"upper-case scheme", manifestWithEntry(setKey("address", "HTTPS://mail.example.com/")), false},
        {"address without host", manifestWithEntry(setKey("address", "https:///mail")), false},
        {"name of 120 scalars", manifestWithEntry(setKey("name", QString(120, 'n'))), true},
        {"name of 121 scalars", manifestWithEntry(setKey("name", QString(121, 'n'))), false},
        {"name of 120 astral scalars", manifestWithEntry(setKey("name", QString::fromUtf8("\xF0\x9F\x93\xA7").repeated(120))), true},
        {"empty name", manifestWithEntry(setKey("name", "")), false},
        {"line of 200 scalars", manifestWithEntry(setKey("line", QString(200, 'l'))), true},
        {"line of 201 scalars", manifestWithEntry(setKey("line", QString(201, 'l'))), false},
        {"empty line", manifestWithEntry(setKey("line", "")), false},
        {"user agent of 399 scalars", manifestWithEntry(setFix("userAgent", QString(399, 'u'))), true},
        {"user agent of 400 scalars", manifestWithEntry(setFix("userAgent", QString(400, 'u'))), false},
        {"user agent with a line feed", manifestWithEntry(setFix("userAgent", "Agent\n/1")), false},
        {"user agent with a line separator", manifestWithEntry(setFix("userAgent", QString("Agent") + QChar(0x2028))), false},
        {"keep host without a dot", manifestWithEntry(setFix("keep", QJsonArray{"localhost"})), false},
        {"keep host in upper case", manifestWithEntry(setFix("keep", QJsonArray{"Login.Example.COM"})), true},
        {"keep host with a space", manifestWithEntry(setFix("keep", QJsonArray{"login example.com"})), false},
        {"keep host with an underscore", manifestWithEntry(setFix("keep", QJsonArray{"log_in.example.com"})), false},
        {"keep host of 253", manifestWithEntry(setFix("keep", QJsonArray{QString(249, 'a') + ".com"})), true},
        {"keep host of 254", manifestWithEntry(setFix("keep", QJsonArray{QString(250, 'a') + ".com"})), false},
        {"size 360 x 240", manifestWithEntry(setFix("size", QJsonArray{360, 240})), true},
        {"size 10000 x 10000", manifestWithEntry(setFix("size", QJsonArray{10000, 10000})), true},
        {"size 359 x 800", manifestWithEntry(setFix("size", QJsonArray{359, 800})), false},
        {"size 800 x 239", manifestWithEntry(setFix("size", QJsonArray{800, 239})), false},
        {"size of one number", manifestWithEntry(setFix("size", QJsonArray{800})), false},
        {"size of three numbers", manifestWithEntry(setFix("size", QJsonArray{800, 600, 1})), false},
        {"hide body", manifestWithEntry(setFix("hide", QJsonArray{".ad", "body"})), false},
        {"hide a banner", manifestWithEntry(setFix("hide", QJsonArray{"body > .banner"})), true},
        {"not JSON", "{", false},
    };
    // A failing case reports its name, since the table gives no other way to tell which row broke.
    for (const Case &c : cases)
        EXPECT_EQ(GalleryPack::decode(c.manifest).has_value(), c.decodes) << c.name;
}

TEST(GalleryPack, ListedGroupsAndSearch)
{
    GalleryPack pack;
    pack.entries = {
        entryOf("a10", "App 10", "code", "https://ten.example.com"),
        entryOf("a9", "App 9", "ai", "https://www.nine.example.com", "Nine lives"),
        entryOf("beta", "banana", "zeta", "https://banana.example.com"),
        entryOf("alpha", "Apple", "beta", "https://apple.example.com"),
        entryOf("hidden", "Hidden", "mail", "https://hidden.example.com", "A site", false),
    };
    // listed() leaves out entries with show false and sorts by name without regard to case and
    // with numbers by value. So "App 9" comes before "App 10", and "Apple" before "banana".
    EXPECT_EQ(namesOf(pack.listed()), (QStringList{"App 9", "App 10", "Apple", "banana"}));
    // Groups come only from listed entries ("mail" is hidden). They are ordered by groupOrder,
    // then by name: ai is 0, code is 8, and beta and zeta both rank 99, so they fall back to
    // alphabetical order.
    EXPECT_EQ(pack.groups(), (QStringList{"ai", "code", "beta", "zeta"}));
    EXPECT_EQ(GalleryPack::groupOrder("ai"), 0);
    EXPECT_EQ(GalleryPack::groupOrder("code"), 8);
    EXPECT_EQ(GalleryPack::groupOrder("games"), 99);

    struct Case
    {
        QString query;
        std::optional<QString> group;
        QStringList names;
    };
    // The query is trimmed of spaces and tabs and matched without case against name, host and
    // line. "www" finds nothing because host() drops it. A blank query with a group lists that
    // group, and hidden entries are never found. A query holding a line feed finds nothing.
    const QList<Case> cases = {
        {"  NINE\t", std::nullopt, {"App 9"}},
        {"nine.example", std::nullopt, {"App 9"}},
        {"LIVES", std::nullopt, {"App 9"}},
        {"www", std::nullopt, {}},
        {"   ", "code", {"App 10"}},
        {"", std::nullopt, {"App 9", "App 10", "Apple", "banana"}},
        {"app", "ai", {"App 9"}},
        {"hidden", std::nullopt, {}},
        {"nine\n", std::nullopt, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesOf(pack.search(c.query, c.group)), c.names) << qPrintable(c.query);
}

TEST(GalleryPack, AnAddressMatchesTheEntryWithTheLongestPath)
{
    GalleryPack pack;
    // "api" is hidden and still matches below, so entry() looks at every entry, not just listed
    // ones. The two "other" entries share one address.
    pack.entries = {
        entryOf("root", "Root", "work", "https://example.com/"),
        entryOf("docs", "Docs", "work", "https://www.example.com/docs"),
        entryOf("api", "Api", "work", "https://example.com/docs/api/", "A site", false),
        entryOf("other", "Other", "work", "https://other.example.com"),
        entryOf("other-again", "Other again", "work", "https://other.example.com"),
    };
    struct Case
    {
        QString url;
        std::optional<QString> id;
    };
    const QList<Case> cases = {
        {"https://example.com/docs/api/v1", "api"},
        {"https://example.com/docs/api/", "api"},
        {"https://EXAMPLE.com/docs/intro", "docs"},
        {"https://example.com/docs", "docs"},
        {"https://www.example.com/docsify", "root"},
        {"https://other.example.com/x", "other"},
        {"https://unknown.example.com/", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto found = pack.entry(QUrl(c.url));
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.id) << qPrintable(c.url);
    }
}

TEST(GalleryPack, IconBytesOnlyWithTheirDigest)
{
    QTemporaryDir dir;
    // The bytes need only be non-empty; icon() checks the digest, not the image format.
    const QByteArray png = "\x89PNG pretend";
    PackTesting::writeFile(dir.path() + "/good.png", png);
    PackTesting::writeFile(dir.path() + "/upper.png", png);
    PackTesting::writeFile(dir.path() + "/changed.png", png + 'x');
    GalleryPack pack;
    const auto withIcon = [&](const QString &id, const QString &icon, const QString &digest) {
        Entry entry = entryOf(id, id, "work", "https://" + id + ".example.com");
        entry.icon = icon;
        entry.iconSha256 = digest;
        return entry;
    };
    // Only "good" has a lower-case digest of the bytes actually on disk. The other four cover an
    // upper-case digest, changed bytes, a missing file and no icon.
    pack.entries = {withIcon("good", "good.png", BlockPack::sha256(png)),
                    withIcon("upper", "upper.png", BlockPack::sha256(png).toUpper()),
                    withIcon("changed", "changed.png", BlockPack::sha256(png)),
                    withIcon("missing", "missing.png", BlockPack::sha256(png)),
                    entryOf("none", "None", "work", "https://none.example.com")};

    EXPECT_EQ(pack.icon(pack.entries[0], dir.path()), png);
    // Every entry other than the first gives no bytes. The id is shown so a failure points to its
    // case.
    for (int i = 1; i < pack.entries.size(); ++i)
        EXPECT_FALSE(pack.icon(pack.entries[i], dir.path())) << qPrintable(pack.entries[i].id);
}

TEST(GalleryPack, TheBuiltInCopyOffersStartersWithoutAServer)
{
    const QString folder = GalleryPack::builtInFolder();
    ASSERT_FALSE(folder.isEmpty());
    // No shared folder, the built-in folder, and an empty PackKey. The copy returned must be the
    // built-in one and must decode.
    const auto copy = newest<GalleryPack>({}, folder, PackKey());
    ASSERT_TRUE(copy) << "the shipped manifest decodes";
    EXPECT_EQ(copy->folder, folder);
    // These lower bounds hold for whatever the shipped manifest lists, not for exact counts.
    EXPECT_GE(copy->pack.listed().size(), 12);
    EXPECT_GE(copy->pack.groups().size(), 5);
}

TEST(GalleryPack, APackWithoutFilesInstallsItsManifestAndSignature)
{
    TlsTestServer server;
    PackTesting::SigningKey signer;
    QTemporaryDir dir;
    const QByteArray manifest = manifestWith({goodEntry()});
    const QString folder = "/static/brimcask/tarvock/gallery/";
    server.serve(folder + GalleryPack::manifestName(), {200, manifest, {}});
    server.serve(folder + GalleryPack::signatureName(), {200, signer.signatureFile(manifest), {}});

    // The feed's shared folder lies under the temporary directory, and the fetcher trusts the test
    // server's certificate authorities.
    const PackFeed<GalleryPack> feed{server.url(folder + GalleryPack::manifestName()), signer.publicKey(),
                                     GalleryPack::sharedFolder(dir.path()),
                                     std::make_shared<FeedFetch>(server.authorities())};
    // The built-in folder is passed as the bundled copy. The served version 4 is still installed,
    // so the built-in copy is older than 4.
    EXPECT_EQ(await(feed.check(GalleryPack::builtInFolder())), PackFeedOutcome::installed(4));
    // A gallery without icons installs exactly its manifest and signature into the version folder.
    EXPECT_EQ(QDir(dir.path() + "/Tarvock/Gallery/4").entryList(QDir::Files, QDir::Name),
              (QStringList{"gallery-manifest.json", "gallery-manifest.sig"}));
}
