/*
 * Runs the application's bundled codesign helper as a separate process and checks its work through
 * the Seal library. Signing a bundle with entitlements and options writes a seal that Seal::read
 * sees. Verifying reports an edited file in Seal's own wording. Bad requests end with status 1 or
 * 2, as the table of rows pins down. Each bundle is built in a temporary folder by makeBundle and
 * holds only a plist and an executable.
 */
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Result of one helper run: the exit code, or -1 when the helper did not exit normally, and
// everything it wrote to standard error.
struct ToolRun
{
    int status = -1;
    QString output;
};

// Starts the helper from the test bundle path fixed at build time, in `folder` when one is given,
// and waits with QProcess's default timeout; standard output is not collected.
ToolRun codesign(const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/codesign"), arguments);
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Writes Tool.app with an Info.plist naming its identifier and executable, and a plain file as
// that executable; there is no Resources folder.
QString makeBundle(const QString &folder)
{
    const QString bundle = folder + QStringLiteral("/Tool.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QFile info(bundle + QStringLiteral("/Contents/Info.plist"));
    info.open(QIODevice::WriteOnly);
    info.write(PropertyList::toXml(QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.tool")},
                                               {QStringLiteral("CFBundleExecutable"), QStringLiteral("Tool")}}));
    info.close();
    QFile program(bundle + QStringLiteral("/Contents/MacOS/Tool"));
    program.open(QIODevice::WriteOnly);
    program.write("program");
    return bundle;
}

} // namespace

TEST(CodesignTool, SignsAndVerifiesWithThePlatformCommandLines)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());
    const QString entitlements = dir.filePath(QStringLiteral("entitlements.plist"));
    QFile file(entitlements);
    file.open(QIODevice::WriteOnly);
    file.write(PropertyList::toXml(QVariantMap{{QStringLiteral("com.apple.security.device.camera"), true}}));
    file.close();

    // '-' is given as the identity, and '--options runtime' is expected to appear as the seal's
    // single flag.
    const ToolRun signing = codesign({QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"),
                                  QStringLiteral("--options"), QStringLiteral("runtime"),
                                  QStringLiteral("--entitlements"), entitlements, bundle});
    ASSERT_EQ(signing.status, 0) << signing.output.toStdString();
    const auto seal = Seal::read(bundle);
    ASSERT_TRUE(seal.has_value());
    EXPECT_EQ(seal->identifier, QStringLiteral("com.example.tool"));
    EXPECT_EQ(seal->flags, QStringList{QStringLiteral("runtime")});
    EXPECT_TRUE(seal->entitlements.value(QStringLiteral("com.apple.security.device.camera")).toBool());
    // The helper's report must carry the seal's cdhash in lowercase hex, as QByteArray::toHex
    // writes it.
    EXPECT_TRUE(signing.output.contains(QString::fromLatin1(seal->cdhash.toHex()))) << "reports what it did";

    EXPECT_EQ(codesign({QStringLiteral("-v"), QStringLiteral("--strict"), bundle}).status, 0);

    // Appending one byte to the executable is enough to make strict verification end with status 1
    // and name the file relative to Contents.
    QFile program(bundle + QStringLiteral("/Contents/MacOS/Tool"));
    program.open(QIODevice::Append);
    program.write("!");
    program.close();
    const ToolRun check = codesign({QStringLiteral("-v"), QStringLiteral("--strict"), bundle});
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(check.output.contains(QStringLiteral("file modified: MacOS/Tool"))) << check.output.toStdString();
}

TEST(CodesignTool, RefusesWhatItCannotDo)
{
    QTemporaryDir dir;
    const QString bundle = makeBundle(dir.path());
    struct Row
    {
        QStringList arguments;
        int status;
    };
    // Status 1 rows cover an identity other than '-', a missing entitlements file, verifying an
    // unsigned bundle and a bundle that is not there. Status 2 rows cover an unknown --options
    // value, --deep, no bundle, -v together with --sign, and a bundle with no action.
    const QList<Row> rows{
        {{QStringLiteral("--sign"), QStringLiteral("Developer ID"), bundle}, 1},
        {{QStringLiteral("--sign"), QStringLiteral("-"), QStringLiteral("--entitlements"),
          dir.filePath(QStringLiteral("missing.plist")), bundle}, 1},
        {{QStringLiteral("--sign"), QStringLiteral("-"), QStringLiteral("--options"), QStringLiteral("library"), bundle}, 2},
        {{QStringLiteral("--sign"), QStringLiteral("-"), QStringLiteral("--deep"), bundle}, 2},
        {{QStringLiteral("--sign"), QStringLiteral("-")}, 2},
        {{QStringLiteral("-v"), QStringLiteral("--sign"), QStringLiteral("-"), bundle}, 2},
        {{bundle}, 2},
        {{QStringLiteral("-v"), bundle}, 1},
        {{QStringLiteral("--sign"), QStringLiteral("-"), dir.filePath(QStringLiteral("Missing.app"))}, 1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(codesign(row.arguments).status, row.status) << row.arguments.join(u' ').toStdString();
    // None of the refused runs left a seal behind, not even those that got as far as status 1.
    EXPECT_FALSE(Seal::read(bundle).has_value()) << "nothing was sealed";

    // A second signing without --force is refused, so an existing seal is replaced only on
    // request.
    ASSERT_EQ(codesign({QStringLiteral("--sign"), QStringLiteral("-"), bundle}).status, 0);
    EXPECT_EQ(codesign({QStringLiteral("--sign"), QStringLiteral("-"), bundle}).status, 1) << "signed already, no --force";
}

TEST(CodesignTool, TakesBundlesByRelativePath)
{
    QTemporaryDir dir;
    makeBundle(dir.path());
    const QString relative = QStringLiteral("Tool.app");
    // The bundle is named relative to the helper's working directory, which codesign() sets to the
    // temporary folder.
    ASSERT_EQ(codesign({QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), relative}, dir.path()).status, 0);
    const ToolRun check = codesign({QStringLiteral("-v"), relative}, dir.path());
    EXPECT_EQ(check.status, 0) << check.output.toStdString();
    // The seal made through the relative path is found in the bundle at its absolute path.
    EXPECT_EQ(Seal::read(dir.filePath(relative))->identifier, QStringLiteral("com.example.tool"));
    EXPECT_FALSE(Seal::problem(dir.filePath(QStringLiteral("Tool.app"))).has_value());
}
