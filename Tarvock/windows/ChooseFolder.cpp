/*
 * Wraps the environment's open panel as a one-folder chooser that may create folders.
 */
#include "Tarvock/windows/ChooseFolder.h"

#include "HarbrixUI/frame/MacCalls.h"

namespace Tarvock {

std::optional<QUrl> chooseFolder(const QWidget *from, const std::optional<QUrl> &start)
{
    HarbrixUI::OpenAsk ask;
    ask.folders = true;
    ask.start = start;
    ask.canCreateFolders = true;
    const QList<QUrl> chosen = HarbrixUI::macCallsOf(from).openPanel(ask);
    // No choice, or an empty first URL, counts as a cancel.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace Tarvock
