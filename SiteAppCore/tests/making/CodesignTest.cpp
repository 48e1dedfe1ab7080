/*
 * Tests that Codesign signs a copied app bundle with the ad-hoc identity, the runtime option and a
 * temporary entitlements plist, then checks it with a strict verify run. It also tests that every
 * failure becomes a MakeError and leaves no entitlements file behind. The fixture points TMPDIR at
 * its own temporary folder for each test, so the entitlements files Codesign writes there can be
 * counted, and restores it afterwards. Runs use either the shipped tool or a shell script that
 * appends each call's arguments to a log, copies the entitlements file it receives and exits with
 * a chosen status; calls() and recordedEntitlements() read that log back.
 */
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/record/MakeError.h"

#include "HarbrixKit/utilities/Failure.h"
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// Two boolean entitlements that the tests expect to reach both the plist and the resulting seal
// unchanged, so editing this map changes what the sealing and command-line tests expect.
const Signer::Entitlements madeAppEntitlements{
    {QStringLiteral("com.apple.security.device.camera"), true},
    {QStringLiteral("com.apple.security.device.audio-input"), true},
};

// Signing in a temporary folder of its own, so leftover entitlements files show.
class CodesignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before overriding so TearDown can put the caller's value back; while a test runs,
        // Codesign's temporary entitlements file lands in m_tmp.
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    void TearDown() override { qputenv("TMPDIR", m_savedTmp); }

    QStringList leftovers() const
    {
        // Matches the name pattern of Codesign's entitlements files; QDir::Hidden is included so a
        // dot-prefixed leftover would still be counted.
        return QDir(m_tmp.path()).entryList({QStringLiteral("tarvock-entitlements-*")}, QDir::Files | QDir::Hidden);
    }

    // A copy of the shipped template to sign.
    QString templateCopy()
    {
        const QString bundle = m_work.filePath(QStringLiteral("Made.app"));
        // The helper app inside the test bundle is copied whole, hidden entries included, so
        // signing never alters the shipped copy.
        copyTree(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"), bundle);
        return bundle;
    }

    // A stand-in tool that records each call's arguments and the entitlements
    // file it was given, and exits with `status`, or with `verifyStatus` for "-v".
    QString fakeTool(int status, int verifyStatus = 0)
    {
        // Both status codes are part of the name, so scripts with different exit codes made in one
        // test don't overwrite each other; fakeTool(0, 1) writes fake-codesign-0-1.
        const QString path = m_work.filePath(QStringLiteral("fake-codesign-%1-%2").arg(status).arg(verifyStatus));
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        // The script logs into m_work: each argument on its own line, then a "--" line that ends
        // the call. A "-v" call exits with verifyStatus before copying anything. Otherwise $7 is
        // copied as the entitlements file, which is the position after --force, --sign, -,
        // --options, runtime and --entitlements.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "log=%1\n"
                                    "printf '%s\\n' \"$@\" >> \"$log/calls\"\n"
                                    "echo -- >> \"$log/calls\"\n"
                                    "if [ \"$1\" = -v ]; then exit %2; fi\n"
                                    "cp \"$7\" \"$log/entitlements.plist\"\n"
                                    "exit %3\n")
                         .arg(m_work.path())
                         .arg(verifyStatus)
                         .arg(status)
                         .toUtf8());
        // Owner-execute is needed for Codesign to launch the script; without it the run would fail
        // to start, like the missing-tool row.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The argument lists of the recorded calls.
    QList<QStringList> calls() const
    {
        QFile file(m_work.filePath(QStringLiteral("calls")));
        // No log means no call was made, giving an empty list; the tool-cannot-start row relies on
        // this.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Starts with one empty list and opens a new one at each "--", so the final separator
        // leaves a trailing empty list, removed below; lines a, b, --, c, -- give [[a, b], [c]].
        QList<QStringList> result{{}};
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line == "--")
                result.append(QStringList());
            else if (!line.isEmpty())
                result.last().append(QString::fromUtf8(line));
        }
        result.removeLast();
        return result;
    }

    std::optional<QVariantMap> recordedEntitlements() const
    {
        // Present only if the script's signing branch ran; it is a copy taken before Codesign
        // removes its own file.
        return Platform::PropertyList::readDictionary(m_work.filePath(QStringLiteral("entitlements.plist")));
    }

    // Recursive copy that keeps hidden entries, so dot-prefixed bundle contents come along.
    static void copyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                copyTree(entry.filePath(), to + u'/' + entry.fileName());
            else
                QFile::copy(entry.filePath(), to + u'/' + entry.fileName());
        }
    }

    // Returns the MakeError carried by the Failure that sign throws; other exception types pass
    // through and fail the test. If sign returns normally, the test is marked failed, and
    // copyFailed is returned only because a value is needed.
    static MakeError failureOf(Codesign &codesign, const QString &bundle, const Signer::Entitlements &entitlements)
    {
        try {
            codesign.sign(bundle, entitlements);
        } catch (const HarbrixKit::Failure<MakeError> &failure) {
            return failure.error();
        }
        ADD_FAILURE() << "signing did not fail";
        return MakeError::copyFailed;
    }

    QTemporaryDir m_tmp;
    QTemporaryDir m_work;
    QByteArray m_savedTmp;
};

} // namespace

TEST_F(CodesignTest, TheShippedToolSealsAndChecksAMadeApp)
{
    const QString bundle = templateCopy();
    Codesign codesign;
    // Built without an argument, Codesign uses the codesign helper inside the Tarvock app bundle.
    EXPECT_TRUE(codesign.tool().endsWith(QStringLiteral("/Tarvock.app/Contents/Helpers/codesign")));

    const QString cdhash = codesign.sign(bundle, madeAppEntitlements);

    // The returned hash is 40 lowercase hex characters, that is 20 bytes, and matches what cdhash
    // reads back from the sealed bundle.
    EXPECT_EQ(cdhash.size(), 40);
    EXPECT_EQ(cdhash, cdhash.toLower());
    EXPECT_EQ(Codesign::cdhash(bundle), cdhash);
    EXPECT_FALSE(Platform::Seal::problem(bundle).has_value());
    const auto seal = Platform::Seal::read(bundle);
    ASSERT_TRUE(seal.has_value());
    // The seal carries only the runtime flag requested by --options runtime.
    EXPECT_EQ(seal->flags, QStringList{QStringLiteral("runtime")});
    EXPECT_EQ(seal->entitlements.size(), 2);
    EXPECT_TRUE(seal->entitlements.value(QStringLiteral("com.apple.security.device.audio-input")).toBool());
    EXPECT_TRUE(leftovers().isEmpty());

    // Adding a file after signing changes the bundle's contents, so a strict verify through run()
    // must report failure.
    QFile seed(bundle + QStringLiteral("/Contents/MacOS/added"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write("{}");
    seed.close();
    EXPECT_FALSE(codesign.run({QStringLiteral("-v"), QStringLiteral("--strict"), bundle})) << "an added file fails the check";
}

TEST_F(CodesignTest, RunsExactlyTheTwoCommandLines)
{
    const QString bundle = templateCopy();
    Codesign codesign(fakeTool(0));

    EXPECT_EQ(codesign.sign(bundle, madeAppEntitlements), QString()) << "signed, but no seal to read a hash from";

    const QList<QStringList> recorded = calls();
    ASSERT_EQ(recorded.size(), 2);
    ASSERT_EQ(recorded[0].size(), 8);
    // The entitlements path is random, so it is taken from index 6 of the recorded call and
    // checked by prefix and suffix instead of literally.
    const QString entitlementsFile = recorded[0][6];
    EXPECT_EQ(recorded[0], (QStringList{QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"),
                                        QStringLiteral("--options"), QStringLiteral("runtime"),
                                        QStringLiteral("--entitlements"), entitlementsFile, bundle}));
    EXPECT_TRUE(entitlementsFile.startsWith(m_tmp.path() + QStringLiteral("/tarvock-entitlements-")));
    EXPECT_TRUE(entitlementsFile.endsWith(QStringLiteral(".plist")));
    // The second call is the strict verify of the same bundle path.
    EXPECT_EQ(recorded[1], (QStringList{QStringLiteral("-v"), QStringLiteral("--strict"), bundle}));
    EXPECT_EQ(recordedEntitlements(), (QVariantMap{{QStringLiteral("com.apple.security.device.camera"), true},
                                                   {QStringLiteral("com.apple.security.device.audio-input"), true}}));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CodesignTest, EmptyEntitlementsStillSign)
{
    Codesign codesign(fakeTool(0));
    // An empty map still produces an entitlements file, which the script copies and which reads
    // back as an empty dictionary.
    codesign.sign(templateCopy(), {});
    EXPECT_EQ(recordedEntitlements(), QVariantMap());
}

TEST_F(CodesignTest, FailuresNameTheFailingRunAndLeaveNoEntitlementsFile)
{
    const QString bundle = templateCopy();
    struct Row
    {
        const char *name;
        QString tool;
        MakeError error;
        qsizetype runs;
    };
    // runs counts logged calls: a signing failure stops before verify (1), a failed verify follows
    // a successful sign (2), and a tool that cannot start logs nothing (0) yet still reports
    // signingFailed.
    const QList<Row> rows{
        {"signing run fails", fakeTool(1), MakeError::signingFailed, 1},
        {"check run fails", fakeTool(0, 1), MakeError::signatureCheckFailed, 2},
        {"tool cannot start", m_work.filePath(QStringLiteral("no-such-tool")), MakeError::signingFailed, 0},
    };
    for (const Row &row : rows) {
        // The log is cleared per row, so each count covers only that row's calls.
        QFile::remove(m_work.filePath(QStringLiteral("calls")));
        Codesign codesign(row.tool);
        EXPECT_EQ(failureOf(codesign, bundle, madeAppEntitlements), row.error) << row.name;
        EXPECT_EQ(calls().size(), row.runs) << row.name;
        EXPECT_TRUE(leftovers().isEmpty()) << row.name;
    }

    Codesign shipped;
    // Removing the bundle's executable leaves the real tool nothing to seal, and cdhash then finds
    // no hash.
    QFile::remove(bundle + QStringLiteral("/Contents/MacOS/Shell"));
    EXPECT_EQ(failureOf(shipped, bundle, madeAppEntitlements), MakeError::signingFailed) << "nothing to seal";
    EXPECT_FALSE(Codesign::cdhash(bundle).has_value());
}

TEST(Codesign, HexIsTwoLowerCaseDigitsPerByte)
{
    // Each byte becomes its own two-digit string, with a zero byte as "00", and an empty array
    // gives an empty list.
    EXPECT_EQ(Codesign::hex(QByteArray("\xab\x05\x00\xff", 4)),
              (QStringList{QStringLiteral("ab"), QStringLiteral("05"), QStringLiteral("00"), QStringLiteral("ff")}));
    EXPECT_TRUE(Codesign::hex(QByteArray()).isEmpty());
}
