#include "HarbrixUI/frame/KeyGrabber.h"

#include "HarbrixUI/controls/X11Keys.h"

#include <QHash>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace HarbrixUI {

namespace {

using HarbrixKit::Shortcut;

// A session that gives no global keys to X clients.
class Refusing final : public KeyGrabber
{
public:
    bool grab(quint32, const Shortcut &) override { return false; }
    void release(quint32) override {}
};

// Lock and Num Lock change the modifier state the server matches a grab
// against, so each key is grabbed under all four of their combinations.
constexpr quint16 lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr quint16 knownModifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

quint16 x11Modifiers(Shortcut::Modifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers.contains(Shortcut::Modifiers::control))
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.contains(Shortcut::Modifiers::option))
        mask |= XCB_MOD_MASK_1;
    if (modifiers.contains(Shortcut::Modifiers::shift))
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.contains(Shortcut::Modifiers::command))
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Grabs on the root window over a connection of its own, so the grabs do not
// depend on which platform plugin the application runs on.
class X11Grabber final : public KeyGrabber
{
public:
    explicit X11Grabber(xcb_connection_t *connection)
        : m_connection(connection)
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
        , m_notifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { drain(); });
    }

    ~X11Grabber() override
    {
        for (const Grab &grab : std::as_const(m_grabs))
            ungrab(grab);
        xcb_flush(m_connection);
        xcb_disconnect(m_connection);
    }

    bool grab(quint32 id, const Shortcut &shortcut) override
    {
        release(id);
        const std::optional<quint8> keyCode = X11Keys::x11KeyCode(shortcut.keyCode);
        if (!keyCode)
            return false;
        const Grab grab{*keyCode, x11Modifiers(shortcut.modifiers)};
        bool refused = false;
        for (quint16 variant : lockVariants) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, grab.modifiers | variant,
                                                                  grab.keyCode, XCB_GRAB_MODE_ASYNC,
                                                                  XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
                refused = true;
                std::free(error);
            }
        }
        drainQueued();
        if (refused) {
            // Taken by another program: give back the variants that did go through.
            ungrab(grab);
            xcb_flush(m_connection);
            return false;
        }
        m_grabs.insert(id, grab);
        return true;
    }

    void release(quint32 id) override
    {
        const auto found = m_grabs.constFind(id);
        if (found == m_grabs.cend())
            return;
        ungrab(*found);
        m_grabs.erase(found);
        xcb_flush(m_connection);
    }

private:
    struct Grab
    {
        quint8 keyCode;
        quint16 modifiers;
    };

    void ungrab(const Grab &grab)
    {
        for (quint16 variant : lockVariants)
            xcb_ungrab_key(m_connection, grab.keyCode, m_root, grab.modifiers | variant);
    }

    // Waiting for an answer reads everything the server sent before it,
    // key presses too, into the connection's queue, where the socket
    // notifier never sees them: they are handed on from the event loop.
    void drainQueued()
    {
        QMetaObject::invokeMethod(&m_notifier, [this] { drain(); }, Qt::QueuedConnection);
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                pressed(*reinterpret_cast<xcb_key_press_event_t *>(event));
            std::free(event);
        }
    }

    void pressed(const xcb_key_press_event_t &event)
    {
        const quint16 modifiers = event.state & knownModifiers;
        for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
            if (it->keyCode == event.detail && it->modifiers == modifiers) {
                if (onPressed)
                    onPressed(it.key());
                return;
            }
        }
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QSocketNotifier m_notifier;
    QHash<quint32, Grab> m_grabs;
};

bool waylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

std::unique_ptr<KeyGrabber> KeyGrabber::live(const QByteArray &display)
{
    // Under Wayland an X client's grabs reach only other X clients.
    if (display.isEmpty() && waylandSession())
        return std::make_unique<Refusing>();
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return std::make_unique<Refusing>();
    xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::make_unique<Refusing>();
    }
    return std::make_unique<X11Grabber>(connection);
}

} // namespace HarbrixUI
