/*
 * Keeps one process-wide DesktopSettings, fed by a DesktopReader that asks the desktop portal over
 * the session bus for the colour scheme and two animation settings. The reader also listens for
 * the portal's SettingChanged signal and for application palette changes. Replies and signals pass
 * through take(), which updates the reader's own state; apply() then pushes the derived appearance
 * and motion flag into the settings, whose setters notify every window only on a real change.
 * Under the test host, or without a GUI application, no reader is made until followDesktop() is
 * called.
 */
#include "HarbrixUI/look/DesktopSettings.h"

#include "HarbrixUI/look/Env.h"
#include "Platform/TestHost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace HarbrixUI {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString gnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeAnimationsKey = QStringLiteral("enable-animations");
const QString kdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kdeAnimationKey = QStringLiteral("AnimationDurationFactor");

// Older portals wrap the value of Read in a second variant.
QVariant unwrapped(QVariant value)
{
    // Loops rather than unwrapping once, so a value nested in any number of bus variants comes out
    // plain.
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

// Follows the portal's settings and the palette, and keeps the shared
// settings up to date.
class DesktopReader final : public QObject
{
    Q_OBJECT

public:
    explicit DesktopReader(DesktopSettings *settings)
        : QObject(settings)
        , m_settings(settings)
    {
        // The filter goes on before the bus check, so the palette still decides the appearance
        // when no session bus is connected.
        qApp->installEventFilter(this);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QDBusMessage)));
        // The reads start only after SettingChanged is connected. Each read is asynchronous, so
        // the constructor returns before any value arrives and the first appearance comes from the
        // palette.
        readAll();
    }

    void readAll()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            return;
        read(appearanceGroup, colorSchemeKey);
        read(gnomeGroup, gnomeAnimationsKey);
        read(kdeGroup, kdeAnimationKey);
    }

    [[nodiscard]] Appearance appearance() const { return m_scheme.value_or(paletteAppearance()); }
    [[nodiscard]] bool reduceMotion() const { return m_gnomeAnimationsOff || m_kdeAnimationsOff; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }

public slots:
    // Public, as the bus delivers its signals to public slots only; it takes
    // the whole message, as the bus cannot hand a variant to a slot here.
    void settingChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        // SettingChanged carries a group, a key and a value; a message with any other count of
        // arguments is ignored.
        if (arguments.size() == 3)
            take(arguments.at(0).toString(), arguments.at(1).toString(), unwrapped(arguments.at(2)));
    }

private:
    void read(const QString &group, const QString &key)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings,
                                                           QStringLiteral("Read"));
        call << group << key;
        // The watcher is parented to the reader and deleted later once its reply is handled; a
        // failed read leaves the current state as it was.
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
            watcher->deleteLater();
            const QDBusPendingReply<QVariant> reply = *watcher;
            if (!reply.isError())
                take(group, key, unwrapped(reply.value()));
        });
    }

    void take(const QString &group, const QString &key, const QVariant &value)
    {
        if (group == appearanceGroup && key == colorSchemeKey) {
            // Scheme 1 means dark and 2 means light. Anything else, including 0 or a value that is
            // not a number, clears the preference so the palette decides.
            switch (value.toUInt()) {
            case 1: m_scheme = Appearance::dark; break;
            case 2: m_scheme = Appearance::light; break;
            default: m_scheme.reset(); break;
            }
        } else if (group == gnomeGroup && key == gnomeAnimationsKey) {
            m_gnomeAnimationsOff = !value.toBool();
        } else if (group == kdeGroup && key == kdeAnimationKey) {
            // A KDE speed factor of exactly 0 means animations are off; any other factor keeps
            // them on.
            m_kdeAnimationsOff = value.toDouble() == 0;
        } else {
            // Keys the reader does not know return before apply(), so they cause no repaint.
            return;
        }
        apply();
    }

    void apply()
    {
        m_settings->setAppearance(appearance());
        m_settings->setReduceMotion(reduceMotion());
    }

    static Appearance paletteAppearance()
    {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        // Lightness runs from 0 to 255, so a window grey of lightness 40 reads dark and one of 200
        // reads light.
        return window.lightness() < 128 ? Appearance::dark : Appearance::light;
    }

    DesktopSettings *m_settings;
    std::optional<Appearance> m_scheme;
    bool m_gnomeAnimationsOff = false;
    bool m_kdeAnimationsOff = false;
};

DesktopSettings::DesktopSettings()
{
    // Without a reader the settings keep their light, full-motion defaults.
    if (Platform::TestHost::isActive() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Taken without notice: nothing can have read the settings yet.
    m_reader = new DesktopReader(this);
    m_appearance = m_reader->appearance();
    m_reduceMotion = m_reader->reduceMotion();
}

DesktopSettings &DesktopSettings::shared()
{
    // Allocated once and never deleted; the reader is its child, so the reader also lives as long
    // as the process.
    static DesktopSettings *settings = new DesktopSettings;
    return *settings;
}

void DesktopSettings::followDesktop()
{
    // Once a reader exists, following again only asks the portal afresh; the replies arrive later
    // through take().
    if (m_reader) {
        m_reader->readAll();
        return;
    }
    m_reader = new DesktopReader(this);
    // Unlike the constructor, this goes through the setters, because windows may already have read
    // the old values and must be repainted.
    setAppearance(m_reader->appearance());
    setReduceMotion(m_reader->reduceMotion());
}

void DesktopSettings::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    // Every window is notified before changed() is emitted.
    Env::changedEverywhere();
    emit changed();
}

void DesktopSettings::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Env::changedEverywhere();
    emit changed();
}

} // namespace HarbrixUI

#include "DesktopSettings.moc"
