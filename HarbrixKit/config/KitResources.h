#pragma once

#include <QStringList>

namespace Platform {
class Bundle;
}

namespace HarbrixKit {

// The folders searched for "HarbrixKit_HarbrixKit.bundle", in order: the main
// bundle's resource folder (the kit is linked into the application, so that
// is also the resource folder of the bundle holding the kit's code), then the
// main bundle's own folder.
[[nodiscard]] QStringList kitResourceFolders(const Platform::Bundle &main);

// The kit's resource bundle, found once per process; the process stops with
// "unable to find bundle named HarbrixKit_HarbrixKit" when it is missing.
[[nodiscard]] const Platform::Bundle &kitResources();

} // namespace HarbrixKit
