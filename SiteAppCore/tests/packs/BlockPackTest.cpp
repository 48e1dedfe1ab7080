/*
 * Tests block packs: decoding a manifest all-or-nothing, reading a list's bytes with a SHA-256
 * check and bounded xz decompression, and choosing among compiled, shared and bundled packs.
 * Shared packs count only with a signature, and an identifier set compiled into the app counts
 * only when it is complete. Also covers which leftover temporary files to remove, the folder and
 * lock paths, the store lock waiting for its holder, and the hash-based BlockList identifiers.
 * PackTesting supplies the xz compressor and the signing key.
 */
#include "PackTesting.h"

#include "SiteAppCore/packs/BlockList.h"
#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/Xz.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using PackTesting::writeFile;

namespace {

QByteArray json(const BlockPack &pack)
{
    return QJsonDocument(pack.toJson()).toJson();
}

// The lists carry a placeholder digest, so these packs serve only as manifests and their data is
// never read.
BlockPack packOf(qint64 version, int lists)
{
    BlockPack pack{1, version, "2026-03-01", 0, {}};
    for (int i = 0; i < lists; ++i)
        pack.lists.append({QStringLiteral("list%1.json").arg(i), 10, "00"});
    return pack;
}

} // namespace

TEST(BlockPack, DecodesAllOrNothing)
{
    const BlockPack good{1, 12, "2026-03-01", 30, {{"ads.json.xz", 20, "ab"}, {"privacy.json", 10, "cd"}}};
    EXPECT_EQ(BlockPack::decode(json(good)), good);
    // files() pairs each list's file name with its digest; identifier(i) is
    // "tarvock-blocks-<version>-<i>of<list count>".
    EXPECT_EQ(good.files(), (QList<PackFile>{{"ads.json.xz", "ab"}, {"privacy.json", "cd"}}));
    EXPECT_EQ(good.identifier(0), "tarvock-blocks-12-0of2");
    EXPECT_EQ(good.identifier(1), "tarvock-blocks-12-1of2");

    struct Case
    {
        const char *name;
        QByteArray manifest;
    };
    // Each case breaks one rule of an otherwise valid manifest, so decode must refuse the whole
    // manifest for that one flaw.
    const QList<Case> bad = {
        {"format 2", R"({"format":2,"version":1,"date":"","rules":0,"lists":[{"file":"a","rules":0,"sha256":""}]})"},
        {"no lists", R"({"format":1,"version":1,"date":"","rules":0,"lists":[]})"},
        {"hidden file", R"({"format":1,"version":1,"date":"","rules":0,"lists":[{"file":".a","rules":0,"sha256":""}]})"},
        {"file in a folder", R"({"format":1,"version":1,"date":"","rules":0,"lists":[{"file":"a/b","rules":0,"sha256":""}]})"},
        {"no date", R"({"format":1,"version":1,"rules":0,"lists":[{"file":"a","rules":0,"sha256":""}]})"},
        {"fractional version", R"({"format":1,"version":1.5,"date":"","rules":0,"lists":[{"file":"a","rules":0,"sha256":""}]})"},
        {"rules as text", R"({"format":1,"version":1,"date":"","rules":"0","lists":[{"file":"a","rules":0,"sha256":""}]})"},
        {"list without digest", R"({"format":1,"version":1,"date":"","rules":0,"lists":[{"file":"a","rules":0}]})"},
        {"not an object", R"([1])"},
        {"malformed", R"({"format":1,)"},
    };
    for (const Case &c : bad)
        EXPECT_FALSE(BlockPack::decode(c.manifest)) << c.name;
}

TEST(BlockPack, DataChecksTheDigestAndDecompressesXzLists)
{
    QTemporaryDir dir;
    const QByteArray rules = R"([{"trigger":{"url-filter":"ads"},"action":{"type":"block"}}])";
    const QByteArray packed = PackTesting::xz(rules);
    const QByteArray notXz = "plain text named .xz";
    writeFile(dir.path() + "/a.json.xz", packed);
    writeFile(dir.path() + "/b.json", packed);
    writeFile(dir.path() + "/c.json.xz", notXz);
    writeFile(dir.path() + "/d.json", rules);
    // The digest covers the stored bytes, which are the compressed ones for an xz list.
    const BlockPack pack{1, 1, "", 0,
                         {{"a.json.xz", 1, BlockPack::sha256(packed)},
                          {"b.json", 1, BlockPack::sha256(packed)},
                          {"c.json.xz", 1, BlockPack::sha256(notXz)},
                          {"d.json", 1, BlockPack::sha256("other bytes")}}};

    EXPECT_EQ(pack.data(0, dir.path()), rules);
    // Only the ".xz" ending decides whether data() decompresses; the same xz bytes under "b.json"
    // come back unchanged.
    EXPECT_EQ(pack.data(1, dir.path()), packed) << "no .xz ending: returned as stored";
    EXPECT_FALSE(pack.data(2, dir.path())) << "digest matches, but no xz stream";
    EXPECT_FALSE(pack.data(3, dir.path())) << "digest differs";
    // Index 4 is past the four lists, and a negative index is refused as well.
    EXPECT_FALSE(pack.data(4, dir.path()));
    EXPECT_FALSE(pack.data(-1, dir.path()));
}

TEST(BlockPack, Sha256IsLowerCaseHex)
{
    // Known SHA-256 results for the empty input and for "abc", in lower-case hex.
    EXPECT_EQ(BlockPack::sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(BlockPack::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Xz, DecompressionIsBounded)
{
    const QByteArray data(4096, 'z');
    const QByteArray packed = PackTesting::xz(data);
    // 4096 repeated bytes compress to under 200, so the limit applies to the output, not the
    // input.
    EXPECT_LT(packed.size(), 200) << "the test needs a stream that expands a lot";
    // The limit is inclusive: exactly 4096 bytes pass, but a limit of 4095 refuses them.
    EXPECT_EQ(Xz::decompress(packed, 4096), data) << "an exact fit";
    EXPECT_FALSE(Xz::decompress(packed, 4095)) << "one byte over the limit";
    EXPECT_FALSE(Xz::decompress(packed.left(packed.size() - 1))) << "truncated";
    EXPECT_FALSE(Xz::decompress(packed + "junk")) << "trailing bytes";
    EXPECT_FALSE(Xz::decompress({}));
    // An empty input is refused, but a valid stream of empty data gives an empty array rather than
    // a failure.
    EXPECT_EQ(Xz::decompress(PackTesting::xz({})), QByteArray());
}

TEST(BlockPack, PackListsExpandingBeyondTheLimitAreRefused)
{
    QTemporaryDir dir;
    // One byte over packLimit is refused even though the digest matches.
    const QByteArray bomb = PackTesting::xz(QByteArray(Xz::packLimit + 1, '\0'));
    writeFile(dir.path() + "/bomb.json.xz", bomb);
    const BlockPack pack{1, 1, "", 0, {{"bomb.json.xz", 1, BlockPack::sha256(bomb)}}};
    EXPECT_FALSE(pack.data(0, dir.path()));
}

class BlockChoicesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PackTesting::SigningKey signer;
    // The shared folder holds one subfolder per pack, each with a manifest and a signature; the
    // bundled folder holds a single manifest.
    QString shared = dir.path() + "/BlockList";
    QString bundled = dir.path() + "/Bundled";

    void putSigned(const QString &name, const BlockPack &pack)
    {
        const QByteArray manifest = json(pack);
        writeFile(shared + '/' + name + '/' + BlockPack::manifestName(), manifest);
        writeFile(shared + '/' + name + '/' + BlockPack::signatureName(), signer.signatureFile(manifest));
    }

    QList<BlockPack::Choice> choices(const QStringList &compiled, bool withBundled = false)
    {
        // Without withBundled, an empty path is passed, so no bundled pack is looked for.
        return BlockPack::choices(shared, withBundled ? bundled : QString(), compiled, signer.publicKey());
    }
};

TEST_F(BlockChoicesTest, CompiledVersionsCountOnlyWhenWhole)
{
    const QStringList both = {"tarvock-blocks-7-0of2", "tarvock-blocks-7-1of2"};
    // A compiled-only choice has no pack and no folder.
    EXPECT_EQ(choices(both), (QList<BlockPack::Choice>{{7, both, std::nullopt, std::nullopt}}));
    EXPECT_TRUE(choices({"tarvock-blocks-7-0of2"}).isEmpty());
    // Every index from 0 to count-1 must appear exactly once, with one count.
    EXPECT_TRUE(choices({"tarvock-blocks-7-0of2", "tarvock-blocks-7-2of2"}).isEmpty()) << "index 2 of 2";
    EXPECT_TRUE(choices({"tarvock-blocks-7-0of2", "tarvock-blocks-7-0of2"}).isEmpty()) << "one index twice";

    // Names in the hash form that BlockList::identifier gives, with a wrong prefix, with extra
    // text or with non-digits are skipped.
    const QStringList ignored = {"tarvock-blocks-cbf29ce484222325", "tarvock-blocks-8-0xf1", "tarvock-blocks-8-0of",
                                 "blocks-8-0of1", "tarvock-blocks-8-0of1-x", "tarvock-blocks-8-aof1"};
    EXPECT_TRUE(choices(ignored).isEmpty());
}

TEST_F(BlockChoicesTest, FoldersOnDiskJoinAndReplaceCompiledVersions)
{
    // Trace: "7" joins the complete compiled v7 set and takes over its pack and folder; "3" is
    // added; "8" holds version 9 and is dropped; "6" has no signature and is dropped; the bundled
    // v5 is kept without one, and its 3 identifiers come from its list count. Choices come out
    // newest first: 7, 5, 3.
    const BlockPack seven = packOf(7, 2);
    putSigned("7", seven);
    putSigned("3", packOf(3, 1));
    putSigned("8", packOf(9, 1));
    writeFile(shared + "/6/" + BlockPack::manifestName(), json(packOf(6, 1)));
    const BlockPack five = packOf(5, 3);
    writeFile(bundled + '/' + BlockPack::manifestName(), json(five));

    const QList<BlockPack::Choice> found = choices({"tarvock-blocks-7-0of2", "tarvock-blocks-7-1of2"}, true);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], (BlockPack::Choice{7, {"tarvock-blocks-7-0of2", "tarvock-blocks-7-1of2"}, seven, shared + "/7"}));
    EXPECT_EQ(found[1].version, 5);
    EXPECT_EQ(found[1].identifiers.size(), 3);
    EXPECT_EQ(found[1].folder, bundled);
    EXPECT_EQ(found[2].version, 3);
}

TEST_F(BlockChoicesTest, ABuiltInCopyReplacesASharedFolderOfItsVersion)
{
    putSigned("7", packOf(7, 1));
    writeFile(bundled + '/' + BlockPack::manifestName(), json(packOf(7, 1)));
    const QList<BlockPack::Choice> found = choices({}, true);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].folder, bundled);
}

TEST(BlockPack, LeftoverTemporaryFiles)
{
    // A fixed clock keeps the age checks independent of the time the test runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Case
    {
        QString name;
        qint64 age;
        bool leftover;
    };
    const QList<Case> cases = {
        {"ContentRuleListA1b2C3", 3601, true},
        {"ContentRuleListA1b2C3", 3600, false},
        {"ContentRuleListA1b2C", 7200, false},
        {"ContentRuleListA1b2C3d", 7200, false},
        {"ContentRuleListA1b-C3", 7200, false},
        {"ContentRuleListA1b\u00e9C3", 7200, false},
        {"contentRuleListA1b2C3", 7200, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlockPack::isLeftover(c.name, now.addSecs(-c.age), now), c.leftover) << qPrintable(c.name);
}

TEST(BlockPack, FoldersOfTheRuleStore)
{
    EXPECT_EQ(BlockPack::sharedFolder("/s"), "/s/Tarvock/BlockList");
    EXPECT_EQ(BlockPack::storeFolder("/s"), "/s/Tarvock/RuleStore");
    EXPECT_EQ(BlockPack::lockFile("/s/Tarvock/RuleStore"), "/s/Tarvock/RuleStore.lock");
    // The lock file sits beside the store folder, and a trailing slash does not change it.
    EXPECT_EQ(BlockPack::lockFile("/s/Tarvock/RuleStore/"), "/s/Tarvock/RuleStore.lock");
}

namespace {

// Whether this process waits for a flock, as /proc/locks shows it.
bool thisProcessWaitsForAFlock()
{
    // Spaces around the process id keep, for example, 12 from matching 123.
    const QByteArray pid = ' ' + QByteArray::number(::getpid()) + ' ';
    QFile locks("/proc/locks");
    // Where /proc/locks cannot be read, this reports that nothing waits.
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // /proc/locks marks a blocked request with "->".
        if (line.contains("-> FLOCK") && line.contains(pid))
            return true;
    }
    return false;
}

} // namespace

TEST(BlockPack, StoreLockWaitsForTheHolder)
{
    QTemporaryDir dir;
    const QString lock = BlockPack::lockFile(dir.path() + "/RuleStore");
    const auto held = BlockPack::lockStore(lock);
    ASSERT_TRUE(held);

    std::atomic_bool released = false;
    std::atomic_bool sawReleased = false;
    std::thread waiter([&] {
        const auto second = BlockPack::lockStore(lock);
        sawReleased = released.load();
        if (second)
            BlockPack::unlockStore(*second);
    });
    QElapsedTimer waited;
    waited.start();
    // Polls for up to ten seconds until the second thread shows up as blocked on the lock.
    while (!thisProcessWaitsForAFlock() && waited.elapsed() < 10'000)
        std::this_thread::yield();
    EXPECT_TRUE(thisProcessWaitsForAFlock()) << "the second lockStore should wait";
    // released is set before unlocking, so a waiter that reads true must have got the lock only
    // after the release.
    released = true;
    BlockPack::unlockStore(*held);
    waiter.join();
    EXPECT_TRUE(sawReleased);

    // lockStore does not create a missing parent folder; it fails there.
    EXPECT_FALSE(BlockPack::lockStore(dir.path() + "/missing/RuleStore.lock"));
}

TEST(BlockList, IdentifierIsTheFnv1aHashOfTheText)
{
    // The identifier is the prefix plus the lower-case hex of a 64-bit FNV-1a hash.
    EXPECT_EQ(BlockList::identifier(""), "tarvock-blocks-cbf29ce484222325");
    EXPECT_EQ(BlockList::identifier("a"), "tarvock-blocks-af63dc4c8601ec8c");
    EXPECT_EQ(BlockList::identifier("foobar"), "tarvock-blocks-85944171f73967e8");

    bool shorter = false;
    // Over the texts "0" to "999", no hex part may start with a zero, and at least one must be
    // shorter than 16 digits, which shows that leading zeros are dropped rather than padded.
    for (int i = 0; i < 1000; ++i) {
        const QString hex = BlockList::identifier(QString::number(i)).mid(BlockList::identifierPrefix.size());
        EXPECT_FALSE(hex.startsWith('0'));
        shorter = shorter || hex.size() < 16;
    }
    EXPECT_TRUE(shorter) << "some hash has leading zero digits, which are left out";
}
