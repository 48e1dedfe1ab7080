/*
 * Tests LoginItem against real autostart entries: the main app's login status and its entry file,
 * and helper entries found by identifier. Each test holds a LiveLoginItems, which points
 * XDG_CONFIG_HOME at a temporary folder and turns the test host off so live calls run. It puts
 * both back when it goes out of scope.
 */
#include "HarbrixUI/frame/LoginItem.h"

#include "Platform/Autostart.h"
#include "Platform/Bundle.h"
#include "Platform/SystemError.h"
#include "Platform/TestHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// The login items of one test live in a fresh configuration folder, and the
// live calls run as in an ordinary process.
struct LiveLoginItems
{
    // Keeps the previous XDG_CONFIG_HOME so the destructor can restore it.
    LiveLoginItems()
        : old(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        Platform::TestHost::setActive(false);
    }
    ~LiveLoginItems()
    {
        // The test host comes back on before the environment is restored, so live calls refuse
        // again from then on.
        Platform::TestHost::setActive(true);
        qputenv("XDG_CONFIG_HOME", old);
    }

    // Removed with its contents on destruction, which takes the test's autostart entries with it.
    QTemporaryDir dir;
    QByteArray old;
};

TEST(LoginItem, MainAppOpensAtLoginThroughItsAutostartEntry)
{
    const LiveLoginItems live;
    const QString id = Platform::Bundle::main().identifier();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::off);

    LoginItem::setMainApp(true);
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::on);
    QFile entry(Platform::Autostart::path(id));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // Matching whole lines checks the Name and Exec keys exactly, with Exec built by
    // Autostart::execLine from this binary's path.
    EXPECT_TRUE(text.contains("\nName=Tarvock\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nExec=" + Platform::Autostart::execLine(QCoreApplication::applicationFilePath()).toUtf8()
                              + '\n'))
        << text.constData();

    LoginItem::setMainApp(false);
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::off);
}

TEST(LoginItem, HelpersAreEntriesOfTheirOwnName)
{
    const LiveLoginItems live;
    const QString helper = QStringLiteral("com.quelmerid.harbrix.tarvock.helper");
    EXPECT_FALSE(LoginItem::helperIsOn(helper));
    Platform::Autostart::enable(helper, QStringLiteral("Helper"), QStringLiteral("/bin/true"));
    EXPECT_TRUE(LoginItem::helperIsOn(helper));
    // A helper entry does not count as the main app being on, since the two are separate entries.
    EXPECT_EQ(LoginItem::status(), LoginItem::Status::off);
    LoginItem::setHelper(helper, false);
    EXPECT_FALSE(LoginItem::helperIsOn(helper));
    // The application ships no such helper.
    EXPECT_THROW(LoginItem::setHelper(helper, true), Platform::SystemError);
    // The failed enable leaves no entry behind.
    EXPECT_FALSE(LoginItem::helperIsOn(helper));
}

} // namespace
