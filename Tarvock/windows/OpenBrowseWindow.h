#pragma once

#include <QString>

#include <optional>

class QUrl;

namespace HarbrixUI {
struct MacCalls;
}

namespace Tarvock {

// Opens one private browse window for the address. The web engine lives in a
// module of its own inside the bundle, loaded at the first call only, so
// neither the start of the application nor the passkey agent carries it.
// Returns what went wrong when the module cannot be loaded; nothing opens then.
[[nodiscard]] std::optional<QString> openBrowseWindow(const QUrl &url, const HarbrixUI::MacCalls &calls);
// The same with the module at the given path.
[[nodiscard]] std::optional<QString> openBrowseWindow(const QString &module, const QUrl &url,
                                                      const HarbrixUI::MacCalls &calls);
// The browse module of this bundle: Contents/PlugIns/TarvockBrowse.so.
[[nodiscard]] QString browseModulePath();

// The module's one entry, called with the address and the system calls.
using BrowseEntry = void (*)(const QUrl *url, const HarbrixUI::MacCalls *calls);
inline constexpr char browseEntryName[] = "tarvockOpenBrowseWindow";

} // namespace Tarvock
