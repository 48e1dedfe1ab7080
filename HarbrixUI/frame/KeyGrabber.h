#pragma once

#include "HarbrixKit/models/Shortcut.h"

#include <functional>
#include <memory>

namespace HarbrixUI {

// The desktop's side of global hot keys: one key with its modifiers taken
// for the whole desktop, known by an id of the caller's.
class KeyGrabber
{
public:
    virtual ~KeyGrabber() = default;

    // False when the desktop refuses the key: another program holds it, the
    // key has no place on this keyboard, or the session allows no grabs.
    virtual bool grab(quint32 id, const HarbrixKit::Shortcut &shortcut) = 0;
    virtual void release(quint32 id) = 0;

    // Told the id of a grabbed key each time it is pressed.
    std::function<void(quint32 id)> onPressed;

    // X11 key grabs when the session is X11 (display given, else $DISPLAY);
    // otherwise one that refuses every key.
    [[nodiscard]] static std::unique_ptr<KeyGrabber> live(const QByteArray &display = {});
};

} // namespace HarbrixUI
