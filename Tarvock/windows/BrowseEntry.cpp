// The browse module's entry, built into Contents/PlugIns/TarvockBrowse.so only.
#include "Tarvock/windows/BrowseWindow.h"
#include "Tarvock/windows/OpenBrowseWindow.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT void tarvockOpenBrowseWindow(const QUrl *url, const HarbrixUI::MacCalls *calls)
{
    // Breaks the build if this exported signature ever differs from Tarvock::BrowseEntry.
    static_assert(std::is_same_v<decltype(&tarvockOpenBrowseWindow), Tarvock::BrowseEntry>);
    auto *window = new Tarvock::BrowseWindow(*url, *calls);
    // Listed only after construction, since the constructor's placement cascades from the last
    // listed window.
    Tarvock::BrowseWindow::openWindows().append(window);
    window->show();
}
