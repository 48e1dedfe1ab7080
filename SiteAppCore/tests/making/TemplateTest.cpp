/*
 * Checks the Shell.app helper shipped in the test bundle: its Info.plist keys, that it and
 * codesign are executable, that its version is at least ClaimStatus::firstShell, and how the shell
 * behaves when run. The version must be text, because a number in that key counts as version 0 in
 * Library's outdated check.
 */
#include "Platform/PropertyList.h"
#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/links/ClaimStatus.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString helpers = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers");

} // namespace

TEST(ShippedTemplate, IsABundleWithAVersionAndAnExecutable)
{
    const auto info = Platform::PropertyList::readDictionary(helpers + QStringLiteral("/Shell.app/Contents/Info.plist"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value(QStringLiteral("CFBundleExecutable")), QStringLiteral("Shell"));
    EXPECT_EQ(info->value(QStringLiteral("TarvockShellVersion")).typeId(), QMetaType::QString);
    EXPECT_TRUE(QFileInfo(helpers + QStringLiteral("/Shell.app/Contents/MacOS/Shell")).isExecutable());
    EXPECT_TRUE(QFileInfo(helpers + QStringLiteral("/codesign")).isExecutable());
}

TEST(ShippedTemplate, ItsAppsCanClaimTheirLinks)
{
    const auto info = Platform::PropertyList::readDictionary(helpers + QStringLiteral("/Shell.app/Contents/Info.plist"));
    ASSERT_TRUE(info.has_value());
    // decimalInteger gives nothing for text that is not a plain decimal, and the assert catches
    // that.
    const std::optional<qint64> version =
        SiteAppCore::decimalInteger(info->value(QStringLiteral("TarvockShellVersion")).toString());
    ASSERT_TRUE(version.has_value());
    EXPECT_GE(*version, SiteAppCore::ClaimStatus::firstShell);
}

TEST(ShippedTemplate, ShellOnlyPreparesRules)
{
    QProcess shell;
    // With --prepare-rules the shell must exit with 0 and print nothing.
    shell.start(helpers + QStringLiteral("/Shell.app/Contents/MacOS/Shell"), {QStringLiteral("--prepare-rules")});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_TRUE(shell.readAllStandardOutput().isEmpty());

    // The same QProcess can be started again because the first run has finished; without arguments
    // the shell must fail and say why on standard error.
    shell.start(helpers + QStringLiteral("/Shell.app/Contents/MacOS/Shell"), {});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_NE(shell.exitCode(), 0);
    EXPECT_TRUE(shell.readAllStandardError().contains("ships no site-app shell"));
}
