/*
 * Checks bundle sealing. Seal::sign records the identifier, entitlements and flags together with
 * the state of the bundle's files. Seal::problem reports how the bundle now differs from that
 * record, and Seal::read and Seal::identifier read the record back. Each test builds its own
 * bundle in a temporary folder with makeBundle and put, signs it, changes something, and compares
 * the reported problem or hash.
 */
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "Platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Platform;

namespace {

// Creates the parent folders first. A failed open ends only this helper, because ASSERT_TRUE
// returns from the function it sits in, and the test goes on.
void put(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A small application bundle: Info.plist, an executable and one resource.
QString makeBundle(const QString &folder, const QString &identifier = QStringLiteral("com.example.app"))
{
    const QString bundle = folder + QStringLiteral("/Example.app");
    QVariantMap info{{QStringLiteral("CFBundleExecutable"), QStringLiteral("Example")}};
    // An empty identifier leaves CFBundleIdentifier out of Info.plist.
    if (!identifier.isEmpty())
        info.insert(QStringLiteral("CFBundleIdentifier"), identifier);
    put(bundle + QStringLiteral("/Contents/Info.plist"), PropertyList::toXml(info));
    put(bundle + QStringLiteral("/Contents/MacOS/Example"), "program");
    put(bundle + QStringLiteral("/Contents/Resources/seed.json"), "{}");
    return bundle;
}

// An entitlements map with the camera key set, used wherever a non-empty set is needed.
const QVariantMap camera{{QStringLiteral("com.apple.security.device.camera"), true}};

} // namespace

TEST(Seal, SignedBundleHoldsAndReadsBack)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());

    // Signs with the camera entitlement and the runtime flag; false means an existing seal would
    // not be replaced.
    const Seal::Info info = Seal::sign(bundle, camera, {QStringLiteral("runtime")}, false);

    EXPECT_EQ(info.identifier, QStringLiteral("com.example.app"));
    EXPECT_EQ(info.entitlements, camera);
    EXPECT_EQ(info.flags, QStringList{QStringLiteral("runtime")});
    // The cdhash is 20 bytes long.
    EXPECT_EQ(info.cdhash.size(), 20);
    EXPECT_FALSE(Seal::problem(bundle).has_value());
    // Seal::read must return exactly what sign returned, and the seal file at resourcesPath must
    // be a property list dictionary.
    EXPECT_EQ(Seal::read(bundle), info);
    EXPECT_TRUE(PropertyList::readDictionary(Seal::resourcesPath(bundle)).has_value());
}

TEST(Seal, AnyChangeBreaksTheSeal)
{
    struct Row
    {
        const char *name;
        std::function<void(const QString &)> change;
        QString problem;
    };
    // Each change has its own message. Paths are relative to Contents, and a hidden file still
    // counts as added. A symbolic link is reported as a link, and anything beside Contents is
    // unsealed. A removed or unreadable seal file is told apart from a changed file.
    const QList<Row> rows{
        {"resource edited", [](const QString &b) { put(b + QStringLiteral("/Contents/Resources/seed.json"), "{ }"); },
         QStringLiteral("file modified: Resources/seed.json")},
        {"executable edited", [](const QString &b) { put(b + QStringLiteral("/Contents/MacOS/Example"), "other"); },
         QStringLiteral("file modified: MacOS/Example")},
        {"file added", [](const QString &b) { put(b + QStringLiteral("/Contents/Resources/.hidden"), ""); },
         QStringLiteral("file added: Resources/.hidden")},
        {"file removed", [](const QString &b) { QFile::remove(b + QStringLiteral("/Contents/Resources/seed.json")); },
         QStringLiteral("file missing: Resources/seed.json")},
        {"link added",
         [](const QString &b) { QFile::link(QStringLiteral("seed.json"), b + QStringLiteral("/Contents/Resources/l")); },
         QStringLiteral("symbolic link added: Resources/l")},
        {"file beside Contents", [](const QString &b) { put(b + QStringLiteral("/extra"), ""); },
         QStringLiteral("unsealed contents present in the bundle root")},
        {"seal removed", [](const QString &b) { QFile::remove(Seal::resourcesPath(b)); },
         QStringLiteral("code object is not signed at all")},
        {"seal damaged", [](const QString &b) { put(Seal::resourcesPath(b), "garbage"); },
         QStringLiteral("the seal is damaged")},
    };
    for (const Row &row : rows) {
        // Each row gets a fresh bundle, so no change carries over into the next row's result.
        QTemporaryDir dir;
        const QString bundle = makeBundle(dir.path());
        // Signed with no entitlements and no flags, so the row's change is the only difference.
        Seal::sign(bundle, {}, {}, false);
        row.change(bundle);
        EXPECT_EQ(Seal::problem(bundle), row.problem) << row.name;
    }
}

TEST(Seal, CdhashFollowsIdentifierEntitlementsAndFiles)
{
    QTemporaryDir dir;
    const QString a = makeBundle(dir.path() + QStringLiteral("/a"), QStringLiteral("com.example.a"));
    const QString b = makeBundle(dir.path() + QStringLiteral("/b"), QStringLiteral("com.example.b"));

    const QByteArray first = Seal::sign(a, camera, {}, false).cdhash;
    // Signing again with replace set and nothing changed must give the same hash, so nothing that
    // differs between runs goes into it.
    EXPECT_EQ(Seal::sign(a, camera, {}, true).cdhash, first) << "sealing the same files again gives the same hash";
    // The two bundles hold the same files and differ in identifier.
    EXPECT_NE(Seal::sign(b, camera, {}, false).cdhash, first);
    // Dropping the entitlements alone changes the hash.
    EXPECT_NE(Seal::sign(a, {}, {}, true).cdhash, first);

    // Editing a resource changes the hash as well.
    put(a + QStringLiteral("/Contents/Resources/seed.json"), "[]");
    EXPECT_NE(Seal::sign(a, camera, {}, true).cdhash, first);
}

TEST(Seal, SigningRefusesWhatItCannotSeal)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());
    Seal::sign(bundle, {}, {}, false);
    // Without replace, signing a bundle that is already signed throws SystemError.
    EXPECT_THROW(Seal::sign(bundle, {}, {}, false), SystemError) << "already signed without replace";

    QFile::remove(bundle + QStringLiteral("/Contents/MacOS/Example"));
    EXPECT_THROW(Seal::sign(bundle, {}, {}, true), SystemError) << "no executable";
    // After the failed replacement, no seal can be read.
    EXPECT_FALSE(Seal::read(bundle).has_value());

    // A bundle that does not exist can be neither signed nor read.
    EXPECT_THROW(Seal::sign(dir.path() + QStringLiteral("/Missing.app"), {}, {}, true), SystemError);
    EXPECT_FALSE(Seal::read(dir.path() + QStringLiteral("/Missing.app")).has_value());
}

TEST(Seal, BundleWithoutIdentifierIsNamedAfterItsFolder)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path(), QString());
    // With no CFBundleIdentifier, the identifier becomes Example.
    EXPECT_EQ(Seal::sign(bundle, {}, {}, false).identifier, QStringLiteral("Example"));
}

TEST(Seal, LinkTargetsAreSealedAsTheyStand)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());
    const std::string link = QFile::encodeName(bundle + QStringLiteral("/Contents/Resources/l")).toStdString();
    // A target that names U+FFFD, then one whose bytes are not UTF-8 at all.
    std::filesystem::create_symlink("a\xef\xbf\xbd", link);
    // The first target is well-formed UTF-8 and seals without a problem.
    Seal::sign(bundle, {}, {}, false);
    ASSERT_FALSE(Seal::problem(bundle).has_value());

    std::filesystem::remove(link);
    // Read leniently, these bytes would come out as the sealed target, a followed by U+FFFD.
    // Instead the seal reports the link as unreadable, and signing refuses it.
    std::filesystem::create_symlink("a\xff", link);
    EXPECT_EQ(Seal::problem(bundle), QStringLiteral("symbolic link unreadable: Resources/l"));
    EXPECT_THROW(Seal::sign(bundle, {}, {}, true), SystemError);
}

TEST(Seal, IdentifierIsReadWithoutCheckingTheFiles)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());
    // Before signing, there is no identifier to read.
    EXPECT_EQ(Seal::identifier(bundle), std::nullopt);
    (void)Seal::sign(bundle, {}, {}, false);
    put(bundle + QStringLiteral("/Contents/MacOS/Example"), "another program");
    // The edit breaks the seal, yet the identifier is still read from the seal file.
    ASSERT_TRUE(Seal::problem(bundle).has_value());
    EXPECT_EQ(Seal::identifier(bundle), QStringLiteral("com.example.app"));
    put(Seal::resourcesPath(bundle), "not a property list");
    // A seal file that is not a property list gives no identifier.
    EXPECT_EQ(Seal::identifier(bundle), std::nullopt);
}
