#pragma once

#include "SiteAppCore/record/AppSpec.h"

#include <QString>

namespace SiteAppCore {

// One made app in the apps folder.
struct MadeApp
{
    AppSpec spec;
    QString bundle;   // absolute path of the ".app" folder
    QString bundleId;
    QString shell;    // version of the template the bundle was made from

    bool operator==(const MadeApp &) const = default;
};

} // namespace SiteAppCore
