#pragma once

namespace Platform {
class Bundle;
}

namespace SiteAppCore {

// The site-app library's own resource bundle "SiteAppCore_SiteAppCore.bundle",
// found once; the process stops when no candidate folder holds it.
[[nodiscard]] const Platform::Bundle &resourceBundle();

} // namespace SiteAppCore
