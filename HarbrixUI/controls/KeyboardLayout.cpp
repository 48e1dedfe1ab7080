/*
 * Asks the X server, through xcb and xkbcommon, which character a key types on the active layout.
 * Each call opens its own connection, sets up the XKB extension, and builds a keymap and a state
 * for the core keyboard; unique_ptr deleters free all of these on return. Any step that fails
 * gives no character.
 */
#include "HarbrixUI/controls/KeyboardLayout.h"

#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixUI/controls/X11Keys.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace HarbrixUI::KeyboardLayout {

namespace {

// Wraps each C library's free function as a unique_ptr deleter, so every early return releases
// whatever was created up to that point.
template<typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using Connection = std::unique_ptr<xcb_connection_t, Deleter<xcb_connection_t, xcb_disconnect>>;
using Context = std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>>;
using Keymap = std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>>;
using State = std::unique_ptr<xkb_state, Deleter<xkb_state, xkb_state_unref>>;

// Removes every white-space and control character anywhere in the string, not only at its ends.
QString trimmed(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            kept.append(c);
    }
    return kept;
}

} // namespace

std::optional<QString> character(quint16 keyCode)
{
    // Reads the DISPLAY environment variable; when it is unset the value is empty, so no character
    // is returned.
    return character(keyCode, qgetenv("DISPLAY"));
}

std::optional<QString> character(quint16 keyCode, const QByteArray &display)
{
    const std::optional<quint8> x11Code = X11Keys::x11KeyCode(keyCode);
    if (!x11Code || display.isEmpty())
        return std::nullopt;
    Connection connection(xcb_connect(display.constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const qint32 device = xkb_x11_get_core_keyboard_device_id(connection.get());
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (device < 0 || !context)
        return std::nullopt;
    Keymap keymap(xkb_x11_keymap_new_from_device(context.get(), connection.get(), device,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    State state(xkb_x11_state_new_from_device(keymap.get(), connection.get(), device));
    if (!state)
        return std::nullopt;
    // The layout in use, at the level no modifier reaches.
    const xkb_layout_index_t layout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    const xkb_keysym_t *symbols = nullptr;
    // Level 0 of the key in that layout is its unmodified symbol; when a key has several symbols,
    // only the first is used.
    const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), *x11Code, layout, 0, &symbols);
    if (count <= 0)
        return std::nullopt;
    char text[16] = {};
    // A return value of zero (no UTF-8 form) or below gives no character.
    if (xkb_keysym_to_utf8(symbols[0], text, sizeof text) <= 0)
        return std::nullopt;
    const QString kept = trimmed(QString::fromUtf8(text));
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

QString label(const HarbrixKit::Shortcut &shortcut)
{
    return shortcut.displayText(character(shortcut.keyCode));
}

} // namespace HarbrixUI::KeyboardLayout
