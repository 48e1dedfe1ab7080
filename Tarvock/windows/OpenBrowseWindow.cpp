#include "Tarvock/windows/OpenBrowseWindow.h"

#include "Platform/Bundle.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>

namespace Tarvock {

QString browseModulePath()
{
    // Found beside the executable only, never through a search path.
    return Platform::Bundle::main().contentsPath() + QStringLiteral("/PlugIns/TarvockBrowse.so");
}

std::optional<QString> openBrowseWindow(const QUrl &url, const HarbrixUI::MacCalls &calls)
{
    return openBrowseWindow(browseModulePath(), url, calls);
}

std::optional<QString> openBrowseWindow(const QString &module, const QUrl &url, const HarbrixUI::MacCalls &calls)
{
    // Loaded modules stay for the life of the process: their windows use their code.
    static QHash<QString, BrowseEntry> entries;
    BrowseEntry entry = entries.value(module);
    if (!entry) {
        QLibrary library(module);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        entry = reinterpret_cast<BrowseEntry>(library.resolve(browseEntryName));
        if (!entry)
            return QCoreApplication::translate("Tarvock", "The browse window could not be loaded: %1.")
                .arg(library.errorString());
        entries.insert(module, entry);
    }
    entry(&url, &calls);
    return std::nullopt;
}

} // namespace Tarvock
