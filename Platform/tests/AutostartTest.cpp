/*
 * Tests that Autostart writes, reads and removes desktop entries under a temporary configuration
 * folder, refuses unusable identifiers and exec paths, and quotes exec lines.
 */
#include "Platform/Autostart.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Points the user's configuration folder at a fresh one for one test.
struct ConfigHome
{
    // The old value is kept so the destructor can put it back after the test.
    ConfigHome()
        : old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", old); }

    // Declared before old and so created first; the constructor body reads its path.
    QTemporaryDir dir;
    QByteArray old;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Autostart, EnableWritesAnEntryAndDisableRemovesIt)
{
    const ConfigHome home;
    const QString id = QStringLiteral("com.example.app");
    // Shows the layout: <config home>/autostart/<id>.desktop.
    EXPECT_EQ(Autostart::path(id), home.dir.path() + QStringLiteral("/autostart/com.example.app.desktop"));
    EXPECT_FALSE(Autostart::isEnabled(id));

    Autostart::enable(id, QStringLiteral("Example"), QStringLiteral("/opt/Example.app/Contents/MacOS/Example"));
    EXPECT_TRUE(Autostart::isEnabled(id));
    EXPECT_EQ(contents(Autostart::path(id)),
              "[Desktop Entry]\nType=Application\nName=Example\nExec=/opt/Example.app/Contents/MacOS/Example\n"
              "X-GNOME-Autostart-enabled=true\n");

    Autostart::disable(id);
    EXPECT_FALSE(QFile::exists(Autostart::path(id)));
    EXPECT_FALSE(Autostart::isEnabled(id));
    // A second disable on a missing entry must not throw.
    Autostart::disable(id);
}

TEST(Autostart, HiddenEntryIsOff)
{
    const ConfigHome home;
    const QString id = QStringLiteral("com.example.hidden");
    Autostart::enable(id, QStringLiteral("Hidden"), QStringLiteral("/bin/true"));
    QFile file(Autostart::path(id));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Spaces around '=' still count as Hidden, and the key is read before any later group starts.
    file.write("Hidden = true\n[Other]\n");
    file.close();
    EXPECT_FALSE(Autostart::isEnabled(id));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Hidden in a group other than [Desktop Entry] does not turn the entry off.
    file.write("[Desktop Entry]\nExec=/bin/true\n[Other]\nHidden=true\n");
    file.close();
    EXPECT_TRUE(Autostart::isEnabled(id));
}

TEST(Autostart, UnusableNamesAndPathsAreRefused)
{
    const ConfigHome home;
    // Empty, escaping, dot-leading and slash-holding identifiers all get no path and EINVAL on
    // enable.
    for (const QString &id : {QString(), QStringLiteral("../escape"), QStringLiteral(".hidden"),
                              QStringLiteral("a/b")}) {
        EXPECT_TRUE(Autostart::path(id).isEmpty()) << id.toStdString();
        EXPECT_FALSE(Autostart::isEnabled(id));
        try {
            Autostart::enable(id, QStringLiteral("X"), QStringLiteral("/bin/true"));
            ADD_FAILURE() << "enabled " << id.toStdString();
        } catch (const SystemError &error) {
            EXPECT_EQ(error.code(), EINVAL);
        }
    }
    // A newline in the exec path could inject a second key, so enable throws and nothing is
    // written.
    EXPECT_THROW(Autostart::enable(QStringLiteral("com.example.x"), QStringLiteral("X"),
                                   QStringLiteral("/bin/true\nExec=/bin/evil")),
                 SystemError);
    EXPECT_FALSE(QFile::exists(Autostart::path(QStringLiteral("com.example.x"))));
}

TEST(Autostart, ExecLineQuotesWhatTheRulesAsk)
{
    // A space forces quoting; inside quotes '$', '"' and '\' each gain an escaped backslash. '%'
    // is doubled without quoting, so "100%" becomes "100%%".
    const QList<std::pair<QString, QString>> cases = {
        {"/usr/bin/app", "/usr/bin/app"},
        {"/home/ann/My Apps/Tarvock.app/Contents/MacOS/Tarvock",
         "\"/home/ann/My Apps/Tarvock.app/Contents/MacOS/Tarvock\""},
        {"/opt/a$b/x", "\"/opt/a\\\\$b/x\""},
        {"/opt/say \"hi\"/x", "\"/opt/say \\\\\"hi\\\\\"/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/x", "/opt/100%%/x"},
    };
    for (const auto &[path, line] : cases)
        EXPECT_EQ(Autostart::execLine(path), line) << path.toStdString();
}

} // namespace
