/*
 * Finds a response header field by name without regard to case, taking the first in received
 * order.
 */
#include "SiteAppCore/lookup/SiteFetch.h"

namespace SiteAppCore {

std::optional<QByteArray> SiteFetch::Response::headerField(QByteArrayView name) const
{
    for (const auto &[field, value] : headerFields) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace SiteAppCore
