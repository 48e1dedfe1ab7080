#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace SiteAppCore {

struct AppSpec;

// Whether a made app can claim its links through the link router now, and
// if not, what stands in the way.
struct ClaimStatus
{
    enum class Kind {
        heldBy,           // another app with claiming on has the same home host
        ready,
        needsVeerwin,     // the router is not installed
        needsNewerVeerwin, // it reads an older link-claims format
        notDefault,       // it is not the default browser, so links never reach it
        updateAppFirst,   // the app's template is too old to honour claims
        nothingToClaim,
    };

    // What is known of the link router on this computer.
    struct Veerwin
    {
        std::optional<qint64> version; // link-claims format it reads; absent when not installed
        bool isDefault = false;

        bool operator==(const Veerwin &) const = default;
    };

    // The lowest template version whose apps honour link claims.
    static constexpr qint64 firstShell = 6;
    // The lowest link-claims format the router must read.
    static constexpr qint64 fileVersion = 1;

    Kind kind = Kind::nothingToClaim;
    QString holder; // the other app's name, for heldBy only

    bool operator==(const ClaimStatus &) const = default;

    [[nodiscard]] static ClaimStatus heldBy(const QString &name) { return {Kind::heldBy, name}; }

    // The status of an app from its settings, the version text of its
    // template, the other made apps as (name, settings) and the router's facts.
    [[nodiscard]] static ClaimStatus of(const AppSpec &spec, const QString &shell,
                                        const QList<std::pair<QString, AppSpec>> &others,
                                        const Veerwin &veerwin);

    // Whether the claim switch may not be turned on.
    [[nodiscard]] bool blocksOn() const;
};

} // namespace SiteAppCore
