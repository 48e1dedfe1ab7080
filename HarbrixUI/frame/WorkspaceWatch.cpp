/*
 * Opens its own X connection and listens for property changes on the root window, so that it can
 * emit switched() when _NET_CURRENT_DESKTOP changes. The constructor builds a Connection step by
 * step and moves it into m_connection only after every step has succeeded, so isWatching() tells
 * whether the watch is live. Any early return destroys the half-built Connection. A
 * QSocketNotifier on the connection's descriptor runs a lambda that drains every pending event and
 * emits switched() at most once per wake-up.
 */
#include "HarbrixUI/frame/WorkspaceWatch.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace HarbrixUI {

// The destructor deletes the notifier first and only then disconnects, so the notifier is gone
// before its descriptor closes.
struct WorkspaceWatch::Connection
{
    xcb_connection_t *connection = nullptr;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection()
    {
        notifier.reset();
        if (connection)
            xcb_disconnect(connection);
    }
};

WorkspaceWatch::WorkspaceWatch(const QByteArray &display, QObject *parent)
    : QObject(parent)
{
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    if (name.isEmpty())
        return;
    auto c = std::make_unique<Connection>();
    c->connection = xcb_connect(name.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so failure is detected with
    // xcb_connection_has_error rather than a null check.
    if (xcb_connection_has_error(c->connection))
        return;
    const char atomName[] = "_NET_CURRENT_DESKTOP";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        c->connection, xcb_intern_atom(c->connection, 0, std::strlen(atomName), atomName), nullptr);
    if (!atom)
        return;
    c->currentDesktop = atom->atom;
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c->connection)).data->root;
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c->connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c->connection);

    c->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c->connection), QSocketNotifier::Read);
    xcb_connection_t *connection = c->connection;
    const xcb_atom_t watched = c->currentDesktop;
    connect(c->notifier.get(), &QSocketNotifier::activated, this, [this, connection, watched] {
        bool changed = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                && reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == watched)
                changed = true;
            std::free(event);
        }
        if (changed)
            emit switched();
    });
    m_connection = std::move(c);
}

WorkspaceWatch::~WorkspaceWatch() = default;

bool WorkspaceWatch::isWatching() const
{
    return m_connection != nullptr;
}

} // namespace HarbrixUI
