/*
 * Finds the application module in the bundle's Frameworks directory and calls its exported entry
 * with main's arguments. A failed load or a missing symbol is reported on standard error and gives
 * status 1.
 */
#include "Tarvock/app/ApplicationModule.h"

#include "Platform/Bundle.h"

#include <QLibrary>

#include <cstdio>

namespace Tarvock {

QString applicationModulePath()
{
    // Found beside the executable only, never through a search path.
    return Platform::Bundle::main().contentsPath() + QStringLiteral("/Frameworks/TarvockApp.so");
}

int runApplication(int argc, char **argv)
{
    QLibrary library(applicationModulePath());
    // Keeps the module loaded for the rest of the process, even if something asks for it to be
    // unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    // resolve() loads the library on first use. A null result covers both a missing file and a
    // missing symbol, and errorString() tells which.
    const auto entry = reinterpret_cast<ApplicationEntry>(library.resolve(applicationEntryName));
    if (!entry) {
        std::fprintf(stderr, "Tarvock can't start: %s. Installing Tarvock again may help.\n",
                     qPrintable(library.errorString()));
        return 1;
    }
    return entry(argc, argv);
}

} // namespace Tarvock
