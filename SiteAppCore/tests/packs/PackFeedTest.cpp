/*
 * Tests PackFeed with block-list packs served by a local TLS server. publish() serves a manifest
 * signed by the fixture's key (or another), with its list files. check() runs one feed check
 * against a shared folder in a temporary directory and waits for the outcome. entries(),
 * requestedFiles() and newestVersion() then show what was kept, fetched and verifiable. The cases
 * cover installs, refusals, version comparisons, offline results, the download limit and cleanup.
 * They also cover the fetcher's headers, cookies and trust, the daily schedule, and outcome text.
 */
#include "Await.h"
#include "PackTesting.h"
#include "TlsTestServer.h"

#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/FeedFetch.h"
#include "SiteAppCore/packs/PackFeed.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Outcome = PackFeedOutcome;
using PackTesting::writeFile;

namespace {

const QString serverFolder = "/static/brimcask/tarvock/filters/";

class PackFeedTest : public ::testing::Test
{
protected:
    TlsTestServer server;
    // Trusts the test server's authorities. A default-constructed FeedFetch does not, as
    // TheFetcherTakesOnlyHttpsFromATrustedServer shows.
    std::shared_ptr<FeedFetch> fetch = std::make_shared<FeedFetch>(server.authorities());
    PackTesting::SigningKey signer;
    QTemporaryDir dir;
    // Every version folder, and any leftover, is created directly in this folder.
    QString shared = dir.path() + "/Tarvock/BlockList";

    // Publishes a block-list pack of `version` whose lists are `files`,
    // listed with their true digests unless `digests` says otherwise.
    BlockPack publish(qint64 version, const QList<std::pair<QString, QByteArray>> &files,
                      const QHash<QString, QString> &digests = {}, const PackTesting::SigningKey *by = nullptr)
    {
        // Format 1 and the given version; each list gets revision 1.
        BlockPack pack{1, version, "2026-03-01", 0, {}};
        for (const auto &[name, bytes] : files) {
            // The real SHA-256 is used unless `digests` overrides this name, which lets a test
            // list a wrong digest for a file served correctly.
            pack.lists.append({name, 1, digests.value(name, BlockPack::sha256(bytes))});
            server.serve(serverFolder + name, {200, bytes, {}});
        }
        const QByteArray manifest = QJsonDocument(pack.toJson()).toJson();
        server.serve(serverFolder + BlockPack::manifestName(), {200, manifest, {}});
        // Signing with `by` rather than the fixture's key yields a signature the feed's public key
        // rejects.
        server.serve(serverFolder + BlockPack::signatureName(), {200, (by ? by : &signer)->signatureFile(manifest), {}});
        return pack;
    }

    Outcome check(const QString &bundled = {})
    {
        // A new feed per check that shares one fetcher, so the server's request log covers every
        // check in a test.
        const PackFeed<BlockPack> feed{server.url(serverFolder + BlockPack::manifestName()), signer.publicKey(), shared,
                                       fetch};
        const std::optional<Outcome> outcome = await(feed.check(bundled), std::chrono::seconds(30));
        EXPECT_TRUE(outcome) << "the check finishes";
        // If the wait times out, the test records a failure and returns offline with version -1,
        // so any expected outcome comparison also fails.
        return outcome.value_or(Outcome{Outcome::Kind::offline, -1});
    }

    QStringList entries() const
    {
        // Hidden entries are included so ".incoming-…" leftovers show up. Sorting by name keeps
        // the comparisons stable.
        return QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QStringList requestedFiles() const
    {
        QStringList names;
        for (const TlsTestServer::Request &request : server.requests())
            names.append(QString::fromUtf8(QByteArray::fromPercentEncoding(request.path.mid(serverFolder.size()))));
        return names;
    }

    qint64 newestVersion()
    {
        // Looks only in the shared folder, verifying with the fixture's key. Version 0 means
        // nothing there verifies.
        const auto copy = newest<BlockPack>(shared, {}, signer.publicKey());
        return copy ? copy->pack.version : 0;
    }
};

} // namespace

TEST_F(PackFeedTest, AGoodPackInstallsInItsVersionFolder)
{
    const QByteArray rules = R"([{"trigger":{"url-filter":"ads"},"action":{"type":"block"}}])";
    const BlockPack pack = publish(3, {{"ads.json.xz", PackTesting::xz(rules)}, {"privacy.json", "[]"}});

    EXPECT_EQ(check(), Outcome::installed(3));
    EXPECT_EQ(entries(), QStringList{"3"});
    EXPECT_EQ(QDir(shared + "/3").entryList(QDir::Files, QDir::Name),
              (QStringList{"ads.json.xz", "block-list-manifest.json", "block-list-manifest.sig", "privacy.json"}));
    const auto copy = newest<BlockPack>(shared, {}, signer.publicKey());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pack, pack);
    // data(0) yields the first list decompressed, so the xz file reads back as the original rules.
    EXPECT_EQ(copy->pack.data(0, copy->folder), rules);
    // The manifest and signature come first, then the lists in manifest order.
    EXPECT_EQ(requestedFiles(),
              (QStringList{"block-list-manifest.json", "block-list-manifest.sig", "ads.json.xz", "privacy.json"}));
}

TEST_F(PackFeedTest, ABadSignatureIsRefusedAndChangesNothing)
{
    publish(2, {{"a.json", "[]"}});
    ASSERT_EQ(check(), Outcome::installed(2));

    const PackTesting::SigningKey stranger;
    // Signed by another key. The refusal must come before any list file is fetched, and version 2
    // must stay the newest.
    publish(3, {{"b.json", "[1]"}}, {}, &stranger);
    EXPECT_EQ(check(), Outcome::refused());
    EXPECT_EQ(entries(), QStringList{"2"});
    EXPECT_FALSE(requestedFiles().contains("b.json"));
    EXPECT_EQ(newestVersion(), 2);
}

TEST_F(PackFeedTest, AFileWhoseDigestDiffersIsRefusedBeforeAnythingIsWritten)
{
    // Only b.json is listed with a wrong digest. c.json is never requested, so fetching stops at
    // the first mismatch, and nothing, not even the shared folder, is created.
    publish(4, {{"a.json", "[1]"}, {"b.json", "[2]"}, {"c.json", "[3]"}}, {{"b.json", BlockPack::sha256("[x]")}});
    EXPECT_EQ(check(), Outcome::refused());
    EXPECT_FALSE(QDir(shared).exists()) << "not even the shared folder was made";
    EXPECT_FALSE(requestedFiles().contains("c.json"));
}

TEST_F(PackFeedTest, AnInterruptedInstallLeavesThePreviousVersionInPlace)
{
    publish(2, {{"a.json", "[]"}});
    ASSERT_EQ(check(), Outcome::installed(2));
    // What a process stopped in the middle of an install leaves behind.
    const QString leftover = shared + "/.incoming-1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    // The leftover is written only after version 2 is installed, so it has to survive the failed
    // install below.
    writeFile(leftover + "/a.json", "[half");

    // A name the file system cannot store makes the write fail mid-install.
    const QString unstorable = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(99);
    // b.json can be written, then the second file fails, so the refusal happens in the middle of
    // writing.
    publish(3, {{"b.json", "[]"}, {unstorable, "[]"}});
    EXPECT_EQ(check(), Outcome::refused());
    // A failed install keeps version 2 and does not touch the earlier leftover.
    EXPECT_EQ(entries(), (QStringList{".incoming-1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "2"}));
    EXPECT_EQ(newestVersion(), 2);

    publish(4, {{"c.json", "[]"}});
    EXPECT_EQ(check(), Outcome::installed(4));
    EXPECT_EQ(entries(), QStringList{"4"}) << "the next install clears what the interrupted one left";
}

TEST_F(PackFeedTest, ANewerOrEqualInstalledVersionIsUpToDate)
{
    publish(5, {{"a.json", "[]"}});
    ASSERT_EQ(check(), Outcome::installed(5));

    // An offer equal to or older than the installed version gives upToDate with the installed
    // number, 5, not the offered one.
    for (const qint64 offered : {5, 4}) {
        publish(offered, {{"other.json", "[]"}});
        const qsizetype before = server.requests().size();
        EXPECT_EQ(check(), Outcome::upToDate(5)) << offered;
        // Two requests per check, so the list files are never fetched for an offer that is not
        // newer.
        EXPECT_EQ(server.requests().size() - before, 2) << "only the manifest and its signature";
    }
    EXPECT_EQ(entries(), QStringList{"5"});
}

TEST_F(PackFeedTest, ANewerBuiltInCopyIsUpToDateAndNothingIsWritten)
{
    const QString bundled = dir.path() + "/Bundled";
    // The bundled folder holds only a manifest with no signature file, and its version 7 still
    // counts against the offer of 6.
    writeFile(bundled + '/' + BlockPack::manifestName(),
              QJsonDocument(BlockPack{1, 7, "", 0, {{"a.json", 0, "00"}}}.toJson()).toJson());
    publish(6, {{"a.json", "[]"}});
    EXPECT_EQ(check(bundled), Outcome::upToDate(7));
    EXPECT_FALSE(QDir(shared).exists());

    publish(0, {{"a.json", "[]"}});
    // With nothing installed and no bundled copy, the baseline is 0, and an offer of 0 is not
    // newer.
    EXPECT_EQ(check(), Outcome::upToDate(0)) << "nothing installed and an offer of version 0";
}

TEST_F(PackFeedTest, WhatIsNotFetchedIsOffline)
{
    publish(3, {{"a.json", "[]"}});
    // Each publish re-serves every file; then one response is spoiled. A signature 404, a list
    // file 500 or a manifest redirect all give offline rather than refused.
    server.serve(serverFolder + BlockPack::signatureName(), {404, "gone", {}});
    EXPECT_EQ(check(), Outcome::offline());

    publish(3, {{"a.json", "[]"}});
    server.serve(serverFolder + "a.json", {500, "[]", {}});
    EXPECT_EQ(check(), Outcome::offline());

    publish(3, {{"a.json", "[]"}});
    server.serve(serverFolder + "elsewhere.json", {200, "", {}});
    server.serve(serverFolder + BlockPack::manifestName(), {302, "", {{"Location", "/elsewhere.json"}}});
    EXPECT_EQ(check(), Outcome::offline()) << "a redirect is not followed";
    EXPECT_FALSE(requestedFiles().contains("elsewhere.json"));
    EXPECT_FALSE(QDir(shared).exists());
}

TEST_F(PackFeedTest, DownloadsAreLimitedTo16MiB)
{
    // A file of exactly packDownloadLimit bytes installs; one byte more is offline and leaves
    // version 1 in place.
    const QByteArray exact(packDownloadLimit, 'x');
    publish(1, {{"big.json", exact}});
    EXPECT_EQ(check(), Outcome::installed(1));

    publish(2, {{"bigger.json", exact + 'x'}});
    EXPECT_EQ(check(), Outcome::offline());
    EXPECT_EQ(entries(), QStringList{"1"});
}

TEST_F(PackFeedTest, AnInstallClearsEveryOtherVersionAndLeftover)
{
    // Each install removes every other version, so each one is moved out of the shared folder
    // after it installs and moved back below. This leaves versions 3 and 5 side by side.
    for (const qint64 version : {3, 5}) {
        publish(version, {{"a.json", "[]"}});
        ASSERT_EQ(check(), Outcome::installed(version));
        ASSERT_TRUE(QDir().rename(shared + '/' + QString::number(version), dir.path() + "/keep" + QString::number(version)));
    }
    for (const qint64 version : {3, 5})
        ASSERT_TRUE(QDir().rename(dir.path() + "/keep" + QString::number(version), shared + '/' + QString::number(version)));
    // Version 9 is a higher number but cannot be verified. It is removed along with "-2", the
    // leftover and the link "8", while notes.txt, which is not a version folder, stays.
    writeFile(shared + "/9/block-list-manifest.json", "not verifiable");
    writeFile(shared + "/-2/x", "");
    writeFile(shared + "/.incoming-OLD/a.json", "");
    writeFile(shared + "/notes.txt", "kept");
    writeFile(dir.path() + "/outside/precious.txt", "stays");
    ASSERT_TRUE(QFile::link(dir.path() + "/outside", shared + "/8"));

    publish(6, {{"a.json", "[]"}});
    EXPECT_EQ(check(), Outcome::installed(6));
    EXPECT_EQ(entries(), (QStringList{"6", "notes.txt"}));
    EXPECT_TRUE(QFile::exists(dir.path() + "/outside/precious.txt")) << "a link is removed, not followed";
}

TEST_F(PackFeedTest, WithoutAContentServerACheckIsOfflineWithoutFetching)
{
    // No address is configured, so the check below must be offline without any request.
    EXPECT_TRUE(PackFeed<BlockPack>::address().isEmpty());
    const PackFeed<BlockPack> feed{PackFeed<BlockPack>::address(), signer.publicKey(), shared, fetch};
    EXPECT_EQ(await(feed.check({})), Outcome::offline());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PackFeedTest, TheFetcherSendsItsHeadersAndKeepsNoCookies)
{
    // The cookie set by the first response must not be sent with the second request.
    server.serve("/first", {200, "one", {{"Set-Cookie", "session=abc; Path=/"}}});
    server.serve("/second", {200, "two", {}});
    for (const char *path : {"/first", "/second"}) {
        const auto result = await(fetch->fetch(server.url(path)));
        ASSERT_TRUE(result && std::holds_alternative<SiteFetch::Answer>(*result));
    }
    ASSERT_EQ(server.requests().size(), 2);
    // Lower-cased so header names match whatever case the fetcher sends.
    const QByteArray head = server.requests()[1].head.toLower();
    EXPECT_TRUE(head.contains("\r\nuser-agent: tarvock\r\n"));
    EXPECT_TRUE(head.contains("\r\naccept-language: *\r\n"));
    EXPECT_FALSE(head.contains("cookie"));

    const auto missing = await(fetch->fetch(server.url("/missing")));
    ASSERT_TRUE(missing);
    const auto *answer = std::get_if<SiteFetch::Answer>(&*missing);
    // Any HTTP status comes back as an Answer; Error is kept for failures to fetch at all.
    ASSERT_TRUE(answer) << "a status other than 200 is still an answer";
    EXPECT_EQ(answer->response.statusCode, 404);
}

TEST_F(PackFeedTest, TheFetcherTakesOnlyHttpsFromATrustedServer)
{
    server.serve("/file", {200, "one", {}});
    QUrl plain = server.url("/file");
    // The same server and path over plain http must fail before any request is made.
    plain.setScheme("http");
    const auto refused = await(fetch->fetch(plain));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(std::holds_alternative<SiteFetch::Error>(*refused));

    FeedFetch untrusting;
    const auto untrusted = await(untrusting.fetch(server.url("/file")));
    ASSERT_TRUE(untrusted);
    EXPECT_TRUE(std::holds_alternative<SiteFetch::Error>(*untrusted));
    // No request reaches the server from either refused fetch.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(PackFeed, DueOncePerDay)
{
    // 86 400 seconds is one day. A check exactly one day old is due, one second younger is not,
    // and a last check in the future counts as due.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    EXPECT_TRUE(PackFeed<BlockPack>::due(std::nullopt, now));
    EXPECT_TRUE(PackFeed<BlockPack>::due(now.addSecs(-86'400), now));
    EXPECT_FALSE(PackFeed<BlockPack>::due(now.addSecs(-86'399), now));
    EXPECT_FALSE(PackFeed<BlockPack>::due(now, now));
    EXPECT_TRUE(PackFeed<BlockPack>::due(now.addSecs(1), now));
}

TEST(PackFeed, OutcomeText)
{
    EXPECT_EQ(Outcome::installed(7).text(), "installed(7)");
    EXPECT_EQ(Outcome::upToDate(0).text(), "upToDate(0)");
    EXPECT_EQ(Outcome::offline().text(), "offline");
    EXPECT_EQ(Outcome::refused().text(), "refused");
}
