/*
 * Checks how StoreFolders::resolve picks the app, shared and defaults folders. The three sources
 * are a --state-dir argument when it is honoured, the XDG data folder by default, and a per-app
 * test folder under the XDG cache folder that is wiped on every resolve. XdgFolder guards redirect
 * XDG variables to temporary folders for each test, so expected paths are known and nothing lands
 * in the real home. The file also checks how TestHost and ScriptedRun decide, from an environment,
 * arguments and a flag, whether the process runs under tests or a script.
 */
#include "HarbrixKit/config/ScriptedRun.h"
#include "HarbrixKit/config/StoreFolders.h"
#include "Platform/TestHost.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {

// Points one XDG variable at a temporary folder for the life of the guard.
class XdgFolder
{
public:
    // Saves the variable's current value before overriding it, so the destructor can put it back.
    explicit XdgFolder(const char *variable)
        : m_variable(variable)
        , m_saved(qgetenv(variable))
    {
        qputenv(variable, m_dir.path().toUtf8());
    }
    ~XdgFolder() { qputenv(m_variable, m_saved); }

    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    // Declared before the other members, so the folder exists before the constructor body reads
    // its path.
    QTemporaryDir m_dir;
    // The pointer is stored, not the text, so it must outlive the guard; every caller here passes
    // a string literal.
    const char *m_variable;
    QByteArray m_saved;
};

// Builds an environment holding only the given variables, so detection sees nothing from the real
// process environment.
QProcessEnvironment environment(const QList<std::pair<QString, QString>> &variables)
{
    QProcessEnvironment env;
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    return env;
}

} // namespace

TEST(StoreFolders, StateDirArgument)
{
    const XdgFolder caches("XDG_CACHE_HOME");
    const XdgFolder data("XDG_DATA_HOME");
    // These are the default folders for app name N: the app folder and a fixed shared folder under
    // the data home, with no defaults folder.
    const StoreFolders normal{data.path() + QStringLiteral("/N"),
                              data.path() + QStringLiteral("/Q4HX7R2TVK.com.quelmerid.harbrix"), std::nullopt};
    const QTemporaryDir tmp;
    const QString s = tmp.filePath(QStringLiteral("s"));
    // With a state folder s, all three folders sit inside it, named N, shared and defaults.
    const StoreFolders inTmp{s + QStringLiteral("/N"), s + QStringLiteral("/shared"), s + QStringLiteral("/defaults")};
    struct Case { const char *name; QStringList arguments; bool honour; StoreFolders expected; };
    // The value taken is the argument right after the first --state-dir, used as it is even when
    // it is itself --state-dir. Relative values resolve against the working folder. A trailing
    // --state-dir with no value is ignored, and the normal folders apply.
    const QList<Case> cases = {
        {"honoured", {"Tarvock", "--state-dir", s}, true, inTmp},
        {"not honoured", {"Tarvock", "--state-dir", s}, false, normal},
        {"last argument", {"Tarvock", "--state-dir"}, true, normal},
        {"first occurrence decides", {"--state-dir", s, "--state-dir", "/other"}, true, inTmp},
        {"next argument whatever it is",
         {"--state-dir", "--state-dir", "/other"},
         true,
         {QDir::currentPath() + QStringLiteral("/--state-dir/N"), QDir::currentPath() + QStringLiteral("/--state-dir/shared"),
          QDir::currentPath() + QStringLiteral("/--state-dir/defaults")}},
        {"relative to the working folder",
         {"--state-dir", "rel/s"},
         true,
         {QDir::currentPath() + QStringLiteral("/rel/s/N"), QDir::currentPath() + QStringLiteral("/rel/s/shared"),
          QDir::currentPath() + QStringLiteral("/rel/s/defaults")}},
    };
    for (const Case &c : cases) {
        // The last resolve argument is false throughout, so the test folder is never chosen here.
        EXPECT_EQ(StoreFolders::resolve(QStringLiteral("N"), c.arguments, c.honour, false), c.expected) << c.name;
        // resolve only computes paths, so s must still not exist after any case.
        EXPECT_FALSE(QFileInfo::exists(s)) << c.name << ": resolve creates no folder";
    }
}

TEST(StoreFolders, StateDirWinsOverTheTestFolder)
{
    const XdgFolder caches("XDG_CACHE_HOME");
    // Both the honoured state folder and the test flag are passed; the state folder decides, and
    // no test folder is made under the cache home.
    const StoreFolders folders = StoreFolders::resolve(QStringLiteral("N"), {"--state-dir", "/tmp/s"}, true, true);
    EXPECT_EQ(folders.app, QStringLiteral("/tmp/s/N"));
    EXPECT_FALSE(QFileInfo::exists(caches.path() + QStringLiteral("/Harbrix")));
}

TEST(StoreFolders, TestFolderIsWipedOnEveryResolve)
{
    const XdgFolder caches("XDG_CACHE_HOME");
    // The test root is named after the app identifier, under Harbrix in the cache home.
    const QString root = caches.path() + QStringLiteral("/Harbrix/state-apptest-com.example.app");
    const StoreFolders expected{root + QStringLiteral("/com.example.app"), root + QStringLiteral("/shared"),
                                root + QStringLiteral("/defaults")};
    // Each round plants a nested file in the test folder and expects resolve to remove the whole
    // root, not just its contents, while returning the same paths.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(QDir().mkpath(expected.app + QStringLiteral("/deep")));
        QFile file(expected.app + QStringLiteral("/deep/state.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_EQ(StoreFolders::resolve(QStringLiteral("com.example.app"), {}, false, true), expected);
        EXPECT_FALSE(QFileInfo::exists(root)) << "round " << round;
    }
    // A third resolve with the root already gone must still succeed and give the same folders.
    EXPECT_EQ(StoreFolders::resolve(QStringLiteral("com.example.app"), {}, false, true), expected)
        << "a missing test folder is fine";
}

TEST(TestHost, Detect)
{
    struct Case { const char *name; QProcessEnvironment env; bool flag; bool gate; bool expected; };
    // The variable is given an empty value, since its presence alone is what counts.
    const QProcessEnvironment xctest = environment({{"XCTestConfigurationFilePath", ""}});
    // A closed gate turns detection off even with the flag and the variable set. With the gate
    // open, either the flag or the presence of XCTestConfigurationFilePath is enough.
    const QList<Case> cases = {
        {"gate closed", xctest, true, false, false},
        {"flag", QProcessEnvironment(), true, true, true},
        {"variable with an empty value", xctest, false, true, true},
        {"nothing", environment({{"OTHER", "1"}}), false, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Platform::TestHost::detect(c.env, c.flag, c.gate), c.expected) << c.name;
    // The running test binary itself is expected to be detected as a test host.
    EXPECT_TRUE(Platform::TestHost::isActive());
}

TEST(ScriptedRun, Detect)
{
    struct Case { const char *name; QProcessEnvironment env; QStringList arguments; bool flag; bool expected; };
    // A variable counts only when its value is exactly "1". --state-dir counts only as a whole
    // argument, not inside --state-dir=/x.
    const QList<Case> cases = {
        {"flag", QProcessEnvironment(), {}, true, true},
        {"desktop variable", environment({{"HARBRIX_TEST_DESKTOP", "1"}}), {}, false, true},
        {"screen variable", environment({{"HARBRIX_NEEDS_SCREEN", "1"}}), {}, false, true},
        {"desktop variable not exactly 1", environment({{"HARBRIX_TEST_DESKTOP", "true"}}), {}, false, false},
        {"screen variable not exactly 1", environment({{"HARBRIX_NEEDS_SCREEN", " 1"}}), {}, false, false},
        {"state-dir argument", QProcessEnvironment(), {"App", "--state-dir", "/x"}, false, true},
        {"state-dir only inside another argument", QProcessEnvironment(), {"--state-dir=/x"}, false, false},
        {"nothing", QProcessEnvironment(), {"App"}, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScriptedRun::detect(c.env, c.arguments, c.flag), c.expected) << c.name;
    // The test process runs without any of these triggers, so it is not a scripted run.
    EXPECT_FALSE(ScriptedRun::isActive());
}
