/*
 * Runs the built Tarvock executable from the test bundle as a child process and checks it from
 * outside. The tests cover the bundle's layout, the modes picked by command-line flags, a plain
 * start, which shared libraries the loader pulls in, and the message when the application module
 * is absent. Each test starts its own QProcess with the system environment plus at most one
 * changed variable. The tests share nothing but the bundle path.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The macro is a string literal, so it joins "/Contents" at compile time; every path below hangs
// off this folder.
const QString contents = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents");

// The whole system environment is kept so the child still finds its libraries and PATH; only
// `name` is set or overridden.
QProcessEnvironment environmentWith(const QString &name, const QString &value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

// With the offscreen platform, window code can start where there is no display server.
QProcessEnvironment offscreen()
{
    return environmentWith(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

} // namespace

TEST(Bundle, HoldsWhatTheApplicationLooksUp)
{
    // The path is streamed into each failure, so every missing entry is named on its own.
    for (const char *path : {"Info.plist", "MacOS/Tarvock", "Helpers/codesign",
                             "Helpers/Shell.app/Contents/Info.plist", "Helpers/Shell.app/Contents/MacOS/Shell",
                             "Resources/LICENSES.txt", "Resources/HarbrixKit_HarbrixKit.bundle/box-apps.json",
                             "Resources/SiteAppCore_SiteAppCore.bundle/public_suffix_list.dat",
                             "Frameworks/TarvockApp.so", "PlugIns/TarvockBrowse.so"})
        EXPECT_TRUE(QFileInfo::exists(contents + u'/' + QString::fromLatin1(path))) << path;
}

TEST(Executable, AgentWithoutASessionBusLeavesAtOnce)
{
    QProcess agent;
    // The session bus address points at a socket that cannot exist, so connecting fails; the agent
    // must still end normally with code 0 and print nothing.
    agent.setProcessEnvironment(
        environmentWith(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus")));
    agent.start(contents + QStringLiteral("/MacOS/Tarvock"), {QStringLiteral("--passkey-agent")});
    ASSERT_TRUE(agent.waitForFinished(10000));
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), 0);
    EXPECT_TRUE(agent.readAllStandardOutput().isEmpty());
}

TEST(Executable, PasskeyPromptWaitsForTheUser)
{
    QProcess prompt;
    prompt.setProcessEnvironment(offscreen());
    prompt.start(contents + QStringLiteral("/MacOS/Tarvock"),
                 {QStringLiteral("--passkey-prompt"), QStringLiteral("10"), QStringLiteral("20"),
                  QStringLiteral("300"), QStringLiteral("400")});
    ASSERT_TRUE(prompt.waitForStarted(10000));
    // A false result after 1.5 s means the prompt is still running, as a waiting prompt should; if
    // it exited early, its stderr explains why.
    EXPECT_FALSE(prompt.waitForFinished(1500)) << prompt.readAllStandardError().constData();
    // On Unix, terminate sends SIGTERM, and the prompt must then end within 5 s.
    prompt.terminate();
    EXPECT_TRUE(prompt.waitForFinished(5000));
    EXPECT_TRUE(prompt.readAllStandardOutput().isEmpty());
}

TEST(Executable, TheApplicationStartsAndKeepsRunning)
{
    QProcess app;
    app.setProcessEnvironment(offscreen());
    app.start(contents + QStringLiteral("/MacOS/Tarvock"), {});
    ASSERT_TRUE(app.waitForStarted(10000));
    EXPECT_FALSE(app.waitForFinished(1500)) << app.readAllStandardError().constData();
    // This process is killed outright, and how it ends is not checked.
    app.kill();
    app.waitForFinished(5000);
}

// The agent runs from the executable alone: the windows and the web engine
// are modules the executable does not load.
TEST(Executable, LoadsNoWindowLibraries)
{
    QProcess loader;
    // With this variable set, the glibc dynamic loader lists the libraries the executable needs
    // and exits without running it.
    loader.setProcessEnvironment(environmentWith(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1")));
    loader.start(contents + QStringLiteral("/MacOS/Tarvock"), {});
    ASSERT_TRUE(loader.waitForFinished(10000));
    const QByteArray loaded = loader.readAllStandardOutput();
    // Requiring libQt6DBus shows the output really is a library list, so the absences below mean
    // something.
    EXPECT_TRUE(loaded.contains("libQt6DBus")) << loaded.constData();
    for (const char *library : {"libQt6Gui", "libQt6Widgets", "libQt6WebEngine", "libxcb"})
        EXPECT_FALSE(loaded.contains(library)) << library;
}

TEST(Executable, WithoutItsApplicationModuleSaysSoAndLeaves)
{
    // The copied bundle holds only Info.plist and the executable, so Frameworks/TarvockApp.so is
    // absent.
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("Tarvock.app/Contents"));
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/MacOS")));
    ASSERT_TRUE(QFile::copy(contents + QStringLiteral("/Info.plist"), bundle + QStringLiteral("/Info.plist")));
    ASSERT_TRUE(QFile::copy(contents + QStringLiteral("/MacOS/Tarvock"), bundle + QStringLiteral("/MacOS/Tarvock")));
    QProcess app;
    app.setProcessEnvironment(offscreen());
    app.start(bundle + QStringLiteral("/MacOS/Tarvock"), {});
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 1);
    const QByteArray said = app.readAllStandardError();
    EXPECT_TRUE(said.contains("Tarvock can't start")) << said.constData();
    EXPECT_TRUE(said.contains("Frameworks/TarvockApp.so")) << said.constData();
}
