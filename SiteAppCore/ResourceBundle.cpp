#include "SiteAppCore/ResourceBundle.h"

#include "Platform/Bundle.h"

namespace SiteAppCore {

const Platform::Bundle &resourceBundle()
{
    // The library is linked into the executable, so the bundle holding its
    // code is the main bundle.
    static const Platform::Bundle bundle = [] {
        const Platform::Bundle &main = Platform::Bundle::main();
        return Platform::Bundle::require(QStringLiteral("SiteAppCore_SiteAppCore.bundle"),
                                         {main.resourcePath(), main.path()});
    }();
    return bundle;
}

} // namespace SiteAppCore
