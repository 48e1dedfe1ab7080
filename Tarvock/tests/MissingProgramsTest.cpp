// A test that cannot start the desktop it needs says which program is
// missing: by hand it skips, and in the run scripts/test makes, where every
// program the tests start was installed first, it fails.
#include "Platform/tests/TestPrograms.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A folder for the PATH with every listed program this machine has but `left`.
struct ProgramsBut
{
    explicit ProgramsBut(const QString &left)
    {
        for (const TestPrograms::Listed &one : TestPrograms::listed()) {
            const QString found = TestPrograms::find(one.program);
            if (one.program != left && !QFileInfo(one.program).isAbsolute() && !found.isEmpty())
                QFile::link(found, folder.filePath(one.program));
        }
    }

    QTemporaryDir folder;
};

struct Ran
{
    int exitCode = -1;
    QString output;
};

Ran runWithPath(const QString &program, const QStringList &arguments, const QString &path, bool required)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    environment.remove(QStringLiteral("GTEST_FILTER"));
    if (required)
        environment.insert(QStringLiteral("TARVOCK_TEST_PROGRAMS"), QStringLiteral("required"));
    else
        environment.remove(QStringLiteral("TARVOCK_TEST_PROGRAMS"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    if (!child.waitForStarted(10000) || !child.waitForFinished(120000))
        return {};
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, QString::fromUtf8(child.readAll())};
}

} // namespace

TEST(MissingPrograms, ATestThatCannotStartItsDesktopSkipsByHandAndFailsInTheTestRun)
{
    const struct
    {
        const char *test;
        const char *left; // the program this machine lacks for the run
        const char *package;
    } cases[] = {
        {"MainWindowOnADesktop.CannotBeMaximizedOrMadeLarger", "xprop", "x11-utils"},
        {"MainWindowOnADesktop.CannotBeMaximizedOrMadeLarger", "openbox", "openbox"},
        {"LockedKeyring.*", "gnome-keyring-daemon", "gnome-keyring"},
        {"BrowseInput.APersonsClickOrKeyHandsALinkToTheSystem", "Xvfb", "xvfb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.test) + " without " + c.left);
        const ProgramsBut programs{QString::fromLatin1(c.left)};
        ASSERT_TRUE(programs.folder.isValid());
        const QString named = QStringLiteral("%1 (Debian's %2)").arg(QLatin1String(c.left), QLatin1String(c.package));
        for (const bool required : {false, true}) {
            SCOPED_TRACE(required ? "in the test run" : "by hand");
            const Ran run = runWithPath(QCoreApplication::applicationFilePath(),
                                        {QStringLiteral("--gtest_filter=") + QLatin1String(c.test)},
                                        programs.folder.path(), required);
            EXPECT_TRUE(run.output.contains(named)) << run.output.toStdString();
            if (required) {
                EXPECT_NE(run.exitCode, 0);
                EXPECT_TRUE(run.output.contains(QLatin1String("[  FAILED  ]"))) << run.output.toStdString();
            } else {
                EXPECT_EQ(run.exitCode, 0);
                EXPECT_TRUE(run.output.contains(QLatin1String("[  SKIPPED ]"))) << run.output.toStdString();
            }
        }
    }
}

// The check scripts/test makes before building names what is missing, with
// its package, and stops the run.
TEST(MissingPrograms, TheCheckBeforeTheTestsNamesEachMissingProgram)
{
    const QString check = QStringLiteral(TARVOCK_SOURCE_DIR "/scripts/check-test-programs");
    const QString bash = QStringLiteral("/bin/bash");
    const ProgramsBut all{QString()};
    const Ran complete = runWithPath(bash, {check}, all.folder.path(), false);
    EXPECT_EQ(complete.exitCode, 0) << complete.output.toStdString();

    const ProgramsBut lacking{QStringLiteral("xwininfo")};
    const Ran incomplete = runWithPath(bash, {check}, lacking.folder.path(), false);
    EXPECT_EQ(incomplete.exitCode, 1);
    EXPECT_TRUE(incomplete.output.contains(QLatin1String("xwininfo (x11-utils)"))) << incomplete.output.toStdString();
    EXPECT_FALSE(incomplete.output.contains(QLatin1String("xprop"))) << incomplete.output.toStdString();
}

// A program a test starts and the list leaves out would not be installed:
// looking it up fails the test.
TEST(MissingPrograms, AProgramTheListLeavesOutFailsTheTestThatLooksItUp)
{
    EXPECT_NONFATAL_FAILURE(TestPrograms::find(QStringLiteral("gedit")), "not in scripts/test-programs");
    EXPECT_FALSE(TestPrograms::find(QStringLiteral("xprop")).isEmpty());
    EXPECT_EQ(TestPrograms::packageOf(QStringLiteral("gcr-prompter")), QStringLiteral("gcr"));
}
