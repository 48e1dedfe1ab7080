/*
 * Builds the fallback letter icon for a spec. An address that fails strict parsing, or is empty,
 * is replaced by the file URL of "/" before letterIcon and icns are called.
 */
#include "Tarvock/model/FallbackIcon.h"

#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/AppSpec.h"

#include <QUrl>

namespace Tarvock {

std::optional<QByteArray> fallbackIconData(const SiteAppCore::AppSpec &spec)
{
    QUrl address(spec.address, QUrl::StrictMode);
    if (!address.isValid() || spec.address.isEmpty())
        address = QUrl::fromLocalFile(QStringLiteral("/"));
    return SiteAppCore::IconMaker::icns(SiteAppCore::IconChoice::letterIcon(address, spec.name));
}

} // namespace Tarvock
