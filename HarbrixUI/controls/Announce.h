#pragma once

#include <QString>

#include <functional>

class QObject;

// Spoken announcements for assistive technologies, for results that appear
// without taking focus (a finished task, an offer to undo).
namespace HarbrixUI::Announce {

// Called with every announced text before it is posted; unset in the kit.
extern std::function<void(const QString &text)> heard;

// Announces `text` at high priority for announcingElement(): it names a
// notification element of that element after the text and posts an alert for
// it. Nothing is heard when no assistive technology listens.
void say(const QString &text);

// The application's active window, or the application itself when no window
// is active.
[[nodiscard]] QObject *announcingElement();

} // namespace HarbrixUI::Announce
