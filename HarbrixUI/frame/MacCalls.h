#pragma once

#include "HarbrixUI/frame/FileAsks.h"
#include "HarbrixUI/frame/LoginItem.h"
#include "HarbrixUI/frame/Pasteboard.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace HarbrixUI {

// The system's user-facing services in one value: the live one reaches the
// desktop, tests pass recording ones. Every live operation stops the process
// under the test host. Call the operations on the GUI thread.
struct MacCalls
{
    bool isLive = false;
    std::function<LoginItem::Status()> loginStatus;
    // Throws Platform::SystemError when the change fails.
    std::function<void(bool)> setLogin;
    // False when no autostart settings program is installed.
    std::function<bool()> openLoginItems;
    std::function<void()> quit;
    // Each is false when the desktop did not take it: no program for the
    // address, no file manager, no launcher at all.
    std::function<bool(const QUrl &)> open;
    std::function<bool(const QList<QUrl> &)> reveal;
    std::function<QList<QUrl>(const OpenAsk &)> openPanel;
    std::function<std::optional<QUrl>(const SaveAsk &)> savePanel;
    std::shared_ptr<Pasteboard> pasteboard = std::make_shared<MemoryPasteboard>();

    // A copy of the process's one live value, made on first use.
    [[nodiscard]] static MacCalls live();

    // The pasteboard copy operations write to; the live one stops the
    // process under the test host.
    [[nodiscard]] Pasteboard &board() const;

    // For a model's initialiser: stops the process when a model under the
    // test host holds the live value.
    static void guardModel(bool isLive);
};

// The value a widget's environment carries; the live value where none is set.
[[nodiscard]] MacCalls macCallsOf(const QWidget *widget);
void setMacCalls(QWidget *widget, const MacCalls &calls);

} // namespace HarbrixUI
