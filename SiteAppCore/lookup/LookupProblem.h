#pragma once

namespace SiteAppCore {

// Why a site look-up found no page.
enum class LookupProblem {
    noAnswer, // no answer in time, or fetching the page failed
    notFound, // an answer came, but not an HTML page with a success status
};

} // namespace SiteAppCore
