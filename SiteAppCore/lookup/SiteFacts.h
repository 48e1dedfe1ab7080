#pragma once

#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/lookup/LookupProblem.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace SiteAppCore {

// What a site look-up learned about a site.
struct SiteFacts
{
    // The page's final address after redirects when a page was read, else the
    // address asked for.
    QUrl address;
    // A name for the app; never empty.
    QString name;
    // A picture when one was found, else a letter; never an own picture.
    IconChoice icon;
    // Absent when a page was read.
    std::optional<LookupProblem> problem;

    friend bool operator==(const SiteFacts &, const SiteFacts &) = default;
};

} // namespace SiteAppCore
