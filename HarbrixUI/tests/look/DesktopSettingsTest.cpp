/*
 * Tests that DesktopSettings follows a desktop portal's Settings interface over D-Bus. A
 * FakePortal answers Read calls from its table and sends SettingChanged signals, on a named
 * session-bus connection of its own. The test registers the portal, calls followDesktop, then
 * waits for the appearance and the reduced-motion flag to match first the starting values and then
 * each change. It is skipped when no session bus is connected.
 */
#include "HarbrixUI/look/DesktopSettings.h"

#include "Platform/tests/TestPrograms.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

// A connection of its own, as the portal is another process.
QDBusConnection portalBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
}

// A desktop portal's settings on the test's own session bus.
class FakePortal final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QHash<QString, QVariant> values; // "group key" to value

    // Stores the value first, so a Read after the signal sees it, then sends SettingChanged with
    // the value wrapped once.
    void change(const QString &group, const QString &key, const QVariant &value)
    {
        values.insert(group + QLatin1Char(' ') + key, value);
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, portalSettings, QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        // Sent over the connection that owns the portal's service name.
        portalBus().send(signal);
    }

public slots:
    // Answers as older portals do, with the value wrapped twice.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        const QString name = group + QLatin1Char(' ') + key;
        // An unknown key gets the portal's NotFound error; once an error reply is set, Qt does not
        // send the empty value returned here.
        if (!values.contains(name)) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(values.value(name))));
    }
};

bool waitFor(const std::function<bool()> &condition)
{
    // Five seconds, because replies and signals cross the bus asynchronously while qWaitFor runs
    // the event loop.
    return QTest::qWaitFor(condition, 5000);
}

} // namespace

TEST(DesktopSettings, FollowsThePortalLive)
{
    SKIP_WHEN_MISSING(QDBusConnection::sessionBus().isConnected() ? QString() : TestPrograms::noSessionBus());
    FakePortal portal;
    // As the checks below show, a color-scheme of 1 reads as dark, 2 as light, and
    // enable-animations false as reduced motion.
    portal.values.insert(QStringLiteral("org.freedesktop.appearance color-scheme"), 1u);
    portal.values.insert(QStringLiteral("org.gnome.desktop.interface enable-animations"), false);
    QDBusConnection bus = portalBus();
    // The object and the service are registered before followDesktop, so its first reads find
    // them.
    ASSERT_TRUE(bus.registerObject(portalPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(portalService));

    DesktopSettings &desktop = DesktopSettings::shared();
    desktop.followDesktop();
    EXPECT_TRUE(waitFor([&] { return desktop.appearance() == Appearance::dark; }));
    EXPECT_TRUE(waitFor([&] { return desktop.reduceMotion(); }));

    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2u);
    EXPECT_TRUE(waitFor([&] { return desktop.appearance() == Appearance::light; }));

    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    EXPECT_TRUE(waitFor([&] { return !desktop.reduceMotion(); }));
    // The KDE AnimationDurationFactor drives reduced motion too: 0 turns it on and 1 turns it off.
    portal.change(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), 0.0);
    EXPECT_TRUE(waitFor([&] { return desktop.reduceMotion(); }));
    portal.change(QStringLiteral("org.kde.kdeglobals.KDE"), QStringLiteral("AnimationDurationFactor"), 1.0);
    EXPECT_TRUE(waitFor([&] { return !desktop.reduceMotion(); }));

    // The service, object and connection are all released, so none of them outlives the test.
    bus.unregisterService(portalService);
    bus.unregisterObject(portalPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
}

#include "DesktopSettingsTest.moc"
