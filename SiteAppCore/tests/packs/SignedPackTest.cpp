/*
 * Tests how signed block-list packs are checked and chosen. A manifest verifies only against its
 * exact bytes and the matching public key. `newest` picks the highest usable version among
 * numbered folders under a shared directory and an optional built-in folder. `listedFile` returns
 * a file only when the manifest lists it with a matching lowercase SHA-256 digest. The tests also
 * cover which file names and folder numbers are accepted, and how PackConfig reads the content
 * host and key from owner configuration. The fixture owns a temporary directory and one signing
 * key; putSigned and putBundled lay out copies there before newestCopy is called.
 */
#include "PackTesting.h"

#include "SiteAppCore/packs/BlockPack.h"
#include "SiteAppCore/packs/PackConfig.h"

#include "HarbrixKit/config/OwnerConfig.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;
using PackTesting::writeFile;

namespace {

// Builds manifest JSON bytes for a pack of the given version, listing one rules.json entry by
// default; different versions give different bytes, which the signature cases rely on.
QByteArray manifestOf(qint64 version, const QList<BlockPack::List> &lists = {{"rules.json", 1, "00"}})
{
    return QJsonDocument(BlockPack{1, version, "2026-01-01", 1, lists}.toJson()).toJson();
}

// Each test gets a fresh temporary directory and a fresh signing key; shared and bundled are only
// paths inside that directory.
class SignedPackTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PackTesting::SigningKey signer;
    // Declared after dir because members are initialised in declaration order; placed above dir,
    // these would read the path of a QTemporaryDir not yet constructed.
    QString shared = dir.path() + "/shared";
    QString bundled = dir.path() + "/bundled";

    // A version folder named `name` holding a signed manifest of `version`.
    void putSigned(const QString &name, qint64 version)
    {
        const QByteArray manifest = manifestOf(version);
        // The signature is made from the very bytes written beside it, so any later change to the
        // manifest breaks verification.
        writeFile(shared + '/' + name + '/' + BlockPack::manifestName(), manifest);
        writeFile(shared + '/' + name + '/' + BlockPack::signatureName(), signer.signatureFile(manifest));
    }

    void putBundled(qint64 version)
    {
        // The built-in copy gets no signature file, because a bundled folder is accepted unsigned.
        writeFile(bundled + '/' + BlockPack::manifestName(), manifestOf(version));
    }

    std::optional<PackCopy<BlockPack>> newestCopy(const QString &bundledFolder = {})
    {
        // The bundled folder defaults to empty, so callers that omit it leave the built-in copy
        // out of the search.
        return newest<BlockPack>(shared, bundledFolder, signer.publicKey());
    }
};

} // namespace

TEST_F(SignedPackTest, VerifiesTheExactManifestBytesOnly)
{
    const QByteArray manifest = manifestOf(3);
    // sign gives raw signature bytes; the cases wrap their base64 text in different ways to show
    // which changes are forgiven.
    const QByteArray base64 = signer.sign(manifest).toBase64();
    struct Case
    {
        const char *name;
        QByteArray manifest;
        QByteArray signature;
        bool verifies;
    };
    // Whitespace around the whole signature text is trimmed, but a line break inside it or missing
    // padding is not accepted. The manifest bytes must match exactly, so one appended newline
    // already fails.
    const QList<Case> cases = {
        {"plain base64", manifest, base64, true},
        {"trailing line end and spaces", manifest, "  " + base64 + "\r\n", true},
        {"base64 broken over two lines", manifest, base64.left(40) + '\n' + base64.mid(40), false},
        {"padding left off", manifest, base64.left(base64.indexOf('=')), false},
        {"manifest with an extra line end", manifest + '\n', base64, false},
        {"not base64", manifest, "not a signature!", false},
        {"signature of another manifest", manifestOf(4), base64, false},
        {"empty signature file", manifest, "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verified<BlockPack>(c.manifest, c.signature, signer.publicKey()).has_value(), c.verifies) << c.name;

    // A good signature is still rejected under a different key pair and under a null PackKey.
    EXPECT_FALSE(verified<BlockPack>(manifest, base64, PackTesting::SigningKey().publicKey()));
    EXPECT_FALSE(verified<BlockPack>(manifest, base64, PackKey()));
}

TEST_F(SignedPackTest, ASignedManifestThatDoesNotDecodeGivesNothing)
{
    // Correctly signed but format 2 with no lists, so a valid signature alone does not make
    // verified return a pack.
    const QByteArray manifest = R"({"format": 2, "version": 3, "date": "", "rules": 0, "lists": []})";
    EXPECT_FALSE(verified<BlockPack>(manifest, signer.signatureFile(manifest), signer.publicKey()));
}

TEST_F(SignedPackTest, NewestTakesOnlyPositiveNumberedFoldersWhoseVersionMatches)
{
    // Only folders named by a positive decimal number count. "05" parses as 5, "0" and "-3" are
    // not positive, "6a" and the ".incoming-" folder are not numbers, and "7" holds a version 8
    // manifest, so its name and content disagree. That leaves 5 as the newest.
    putSigned("05", 5);
    putSigned("0", 0);
    putSigned("-3", -3);
    putSigned("6a", 6);
    putSigned(".incoming-4F1E", 9);
    putSigned("7", 8);
    const auto copy = newestCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pack.version, 5);
    EXPECT_EQ(copy->folder, shared + "/05");
}

TEST_F(SignedPackTest, SharedCopyWinsOverABuiltInCopyOfTheSameVersion)
{
    // Shared 4 and bundled 4 tie, and the shared copy wins; once the bundled copy becomes 5 it is
    // strictly newer and is chosen.
    putSigned("3", 3);
    putSigned("4", 4);
    putBundled(4);
    auto copy = newestCopy(bundled);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pack.version, 4);
    EXPECT_EQ(copy->folder, shared + "/4");

    putBundled(5);
    copy = newestCopy(bundled);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pack.version, 5);
    EXPECT_EQ(copy->folder, bundled);
}

TEST_F(SignedPackTest, OnlyTheBuiltInCopyIsTrustedWithoutASignature)
{
    // Shared 9 has no signature and shared 8 has a broken one, so both are passed over despite
    // being newer. The bundled 2 is used, and the broken signature file beside it does not stop
    // it.
    putBundled(2);
    writeFile(bundled + '/' + BlockPack::signatureName(), "broken");
    writeFile(shared + "/9/" + BlockPack::manifestName(), manifestOf(9));
    writeFile(shared + "/8/" + BlockPack::manifestName(), manifestOf(8));
    writeFile(shared + "/8/" + BlockPack::signatureName(), "broken");

    const auto copy = newestCopy(bundled);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pack.version, 2);
    EXPECT_EQ(copy->folder, bundled);
}

TEST_F(SignedPackTest, NothingWithoutAnyUsableCopy)
{
    // With no copies at all there is nothing to return; a signed shared copy is still refused when
    // the key is null.
    EXPECT_FALSE(newestCopy(bundled));
    putSigned("3", 3);
    EXPECT_FALSE(newest<BlockPack>(shared, {}, PackKey()));
}

TEST_F(SignedPackTest, ListedFileChecksTheDigest)
{
    const QByteArray rules = "[]";
    // Digests are compared as lowercase hex, so upper.json, whose digest is correct but upper
    // case, is refused.
    BlockPack pack{1, 1, "", 0, {{"rules.json", 0, BlockPack::sha256(rules)}, {"upper.json", 0, BlockPack::sha256(rules).toUpper()}}};
    const QString folder = dir.path() + "/1";
    writeFile(folder + "/rules.json", rules);
    writeFile(folder + "/upper.json", rules);
    writeFile(folder + "/other.json", rules);

    EXPECT_EQ(listedFile(pack, "rules.json", folder), rules);
    EXPECT_FALSE(listedFile(pack, "other.json", folder)) << "present but not listed";
    EXPECT_FALSE(listedFile(pack, "upper.json", folder)) << "digest written in upper case";
    // Rewriting rules.json after the pack was built shows that the file's current bytes are
    // checked on each call.
    writeFile(folder + "/rules.json", "[ ]");
    EXPECT_FALSE(listedFile(pack, "rules.json", folder)) << "changed bytes";
}

TEST(PackFileName, OnlyPlainNamesInsideTheFolderAreSafe)
{
    struct Case
    {
        QString name;
        bool safe;
    };
    // Length counts user-perceived characters, not UTF-16 units. Fifty e-plus-accent clusters plus
    // 49 x make 99 characters and pass; one more x makes 100 and fails. Empty names, a leading
    // dot, either path separator and control characters (NUL, newline, DEL, U+0085) are refused.
    const QList<Case> cases = {
        {"rules.json.xz", true},
        {QString(99, 'a'), true},
        {QString(100, 'a'), false},
        {QString(99, QChar(0x00e9)), true},
        {QString::fromUtf8("e\xcc\x81").repeated(50) + QString(49, 'x'), true},
        {QString::fromUtf8("e\xcc\x81").repeated(50) + QString(50, 'x'), false},
        // A Tamil letter with its virama is a character of its own.
        {QString::fromUtf8("\u0B95\u0BCD\u0BB7").repeated(49) + QString(1, 'x'), true},
        {QString::fromUtf8("\u0B95\u0BCD\u0BB7").repeated(50), false},
        {"", false},
        {".hidden", false},
        {"..", false},
        {"a/b", false},
        {"../a", false},
        {"a\\b", false},
        {QString("a") + QChar(0) + "b", false},
        {"a\nb", false},
        {QString("a") + QChar(0x7f), false},
        {QString("a") + QChar(0x85), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSafePackFileName(c.name), c.safe) << qPrintable(c.name);
}

TEST(PackFileName, VersionNumbersAreSignedDecimalIntegers)
{
    struct Case
    {
        QString name;
        std::optional<qint64> number;
    };
    // Plain decimal with an optional sign. Leading zeros and '+' are accepted, and the largest
    // qint64 parses while one past it overflows to nothing. A lone sign, whitespace, a hex prefix
    // or trailing letters also give nothing.
    const QList<Case> cases = {
        {"12", 12},
        {"05", 5},
        {"+7", 7},
        {"-3", -3},
        {"9223372036854775807", Q_INT64_C(9223372036854775807)},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {" 5", std::nullopt},
        {"5a", std::nullopt},
        {"0x5", std::nullopt},
        {".incoming-5", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(packNumber(c.name), c.number) << qPrintable(c.name);
}

TEST(PackConfig, HostAndKeyCountOnlyWhenSet)
{
    const auto host = [](const QString &value) {
        return HarbrixKit::OwnerConfig(QVariantMap{{"TarvockContentHost", value}});
    };
    const QString path = "/static/brimcask/tarvock/filters/block-list-manifest.json";
    // addressOn builds an https URL from the configured host and the given path, keeping any port
    // written in the host.
    EXPECT_EQ(PackConfig::addressOn(host("content.example.com"), path),
              QUrl("https://content.example.com/static/brimcask/tarvock/filters/block-list-manifest.json"));
    EXPECT_EQ(PackConfig::addressOn(host("content.example.com:8443"), path).port(), 8443);
    // Anything beyond a host and an optional port is refused: an empty value, the placeholder or a
    // host containing it, query or fragment marks, user info, a scheme, a path, or spaces.
    for (const QString bad : {"", "PLACEHOLDER", "content.PLACEHOLDER.com", "evil.com/x?", "a@b.com", "http://x.com",
                              "x.com#", "two words"})
        EXPECT_TRUE(PackConfig::addressOn(host(bad), path).isEmpty()) << qPrintable(bad);
    EXPECT_TRUE(PackConfig::addressOn(HarbrixKit::OwnerConfig(), path).isEmpty());

    const auto key = [](const QString &value) {
        return HarbrixKit::OwnerConfig(QVariantMap{{"TarvockPackKey", value}});
    };
    // keyFrom gives a null key when unset or left at the placeholder, and a key for 32 base64
    // bytes. For the shorter value it aborts with a message naming the setting.
    EXPECT_TRUE(PackConfig::keyFrom(HarbrixKit::OwnerConfig()).isNull());
    EXPECT_TRUE(PackConfig::keyFrom(key("PLACEHOLDER")).isNull());
    EXPECT_FALSE(PackConfig::keyFrom(key(QString::fromLatin1(QByteArray(32, 'k').toBase64()))).isNull());
    EXPECT_DEATH((void) PackConfig::keyFrom(key("c2hvcnQ=")), "TarvockPackKey");
}

TEST(PackConfig, TheShippedInfoPlistLeavesHostAndKeyUnset)
{
    // The shipped configuration leaves both settings unset, so the pack has no address and no key.
    EXPECT_TRUE(BlockPack::address().isEmpty());
    EXPECT_TRUE(BlockPack::key().isNull());
}
