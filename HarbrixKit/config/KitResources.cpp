/*
 * Finds the kit's resource bundle once per process. It searches the main bundle's resource folder
 * first and, when that differs, the main bundle's own folder.
 */
#include "HarbrixKit/config/KitResources.h"

#include "Platform/Bundle.h"

namespace HarbrixKit {

QStringList kitResourceFolders(const Platform::Bundle &main)
{
    QStringList folders{main.resourcePath()};
    // Skipping an equal path keeps the same folder from being searched twice.
    if (main.path() != main.resourcePath())
        folders.append(main.path());
    return folders;
}

const Platform::Bundle &kitResources()
{
    static const Platform::Bundle bundle = Platform::Bundle::require(
        QStringLiteral("HarbrixKit_HarbrixKit.bundle"), kitResourceFolders(Platform::Bundle::main()));
    return bundle;
}

} // namespace HarbrixKit
