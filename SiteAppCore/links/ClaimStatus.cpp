/*
 * Works out a made app's claim status by running checks in a fixed order: whether it has any
 * hosts, whether another claiming app has the same home host, the template version, and then the
 * router's format and default state. The first check that fails names the status. This means a
 * host clash is reported before a template that is too old.
 */
#include "SiteAppCore/links/ClaimStatus.h"

#include "SiteAppCore/DecimalInteger.h"
#include "SiteAppCore/links/LinkClaims.h"
#include "SiteAppCore/record/AppSpec.h"

namespace SiteAppCore {

ClaimStatus ClaimStatus::of(const AppSpec &spec, const QString &shell,
                            const QList<std::pair<QString, AppSpec>> &others,
                            const Veerwin &veerwin)
{
    if (LinkClaims::hosts(spec).isEmpty())
        return {Kind::nothingToClaim, {}};

    // Only home hosts meet here: aliases and twins settle in the file itself.
    const QString home = LinkClaims::host(spec);
    for (const auto &[name, other] : others) {
        if (other.claimLinks && LinkClaims::host(other) == home)
            return heldBy(name);
    }

    // Shell text that decimalInteger does not read counts as too old, as does a version below
    // firstShell. For example, "5" gives updateAppFirst and "6" passes.
    const std::optional<qint64> shellVersion = decimalInteger(shell);
    if (!shellVersion || *shellVersion < firstShell)
        return {Kind::updateAppFirst, {}};
    if (!veerwin.version)
        return {Kind::needsVeerwin, {}};
    if (*veerwin.version < fileVersion)
        return {Kind::needsNewerVeerwin, {}};
    return {veerwin.isDefault ? Kind::ready : Kind::notDefault, {}};
}

bool ClaimStatus::blocksOn() const
{
    // Missing-router and not-default states do not block the switch; only a clash, an old template
    // or no hosts do.
    return kind == Kind::heldBy || kind == Kind::updateAppFirst || kind == Kind::nothingToClaim;
}

} // namespace SiteAppCore
