#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString contents = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents");

} // namespace

TEST(Bundle, HoldsWhatTheApplicationLooksUp)
{
    for (const char *path : {"Info.plist", "MacOS/Tarvock", "Helpers/codesign",
                             "Helpers/Shell.app/Contents/Info.plist", "Helpers/Shell.app/Contents/MacOS/Shell",
                             "Resources/LICENSES.txt", "Resources/HarbrixKit_HarbrixKit.bundle/box-apps.json",
                             "Resources/SiteAppCore_SiteAppCore.bundle/public_suffix_list.dat"})
        EXPECT_TRUE(QFileInfo::exists(contents + u'/' + QString::fromLatin1(path))) << path;
}

TEST(Executable, AgentModeOpensNothingAndExits)
{
    QProcess agent;
    agent.start(contents + QStringLiteral("/MacOS/Tarvock"), {QStringLiteral("--passkey-agent")});
    ASSERT_TRUE(agent.waitForFinished(10000));
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_TRUE(agent.readAllStandardOutput().isEmpty());
}

TEST(Executable, TheApplicationStartsAndKeepsRunning)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(environment);
    app.start(contents + QStringLiteral("/MacOS/Tarvock"), {});
    ASSERT_TRUE(app.waitForStarted(10000));
    EXPECT_FALSE(app.waitForFinished(1500)) << app.readAllStandardError().constData();
    app.kill();
    app.waitForFinished(5000);
}
