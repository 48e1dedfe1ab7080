/*
 * Hashes a picture from all three fields its defaulted equality compares, so equal pictures hash
 * alike.
 */
#include "SiteAppCore/lookup/SitePicture.h"

#include <QHashFunctions>

namespace SiteAppCore {

size_t qHash(const SitePicture &picture, size_t seed)
{
    return qHashMulti(seed, picture.source, picture.data, picture.pixels);
}

} // namespace SiteAppCore
