/*
 * Reads the file through the virtual read() and parses it as a dictionary property list; an absent
 * file gives an absent result.
 */
#include "SiteAppCore/files/Files.h"

#include "Platform/PropertyList.h"

namespace SiteAppCore {

std::optional<QVariantMap> Files::readPropertyList(const QString &path) const
{
    const std::optional<QByteArray> data = read(path);
    if (!data)
        return std::nullopt;
    return Platform::PropertyList::parseDictionary(*data);
}

} // namespace SiteAppCore
