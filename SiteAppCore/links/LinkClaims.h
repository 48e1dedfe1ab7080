#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace SiteAppCore {

struct AppSpec;

// The link-claims file that the link router reads: which hosts each made app
// wants opened in it. Equal libraries give identical bytes, so the writer can
// skip a write that changes nothing.
namespace LinkClaims {

inline constexpr qint64 version = 1;

// One app's claim.
struct Claim
{
    QString app;                            // the made app's bundle identifier
    QStringList hosts;                      // distinct, ascending
    std::optional<QStringList> exceptPaths; // sign-in paths left out; absent when none

    bool operator==(const Claim &) const = default;

    // "exceptPaths" is left out when absent.
    [[nodiscard]] QJsonObject encode() const;
    // Needs a text "app" and a list of texts "hosts"; "exceptPaths" may be missing.
    [[nodiscard]] static std::optional<Claim> decode(const QJsonObject &object);
};

// A made app as the library lists it: its bundle identifier and its settings.
using App = std::pair<QString, AppSpec>;

// Home hosts of sites that live under more than one host.
[[nodiscard]] const QHash<QString, QStringList> &aliases();

// The normal form of the host of the app's address; empty without one.
[[nodiscard]] QString host(const AppSpec &spec);
// The alias hosts of the app's home host.
[[nodiscard]] QStringList also(const AppSpec &spec);
// The hosts the app would claim, ascending; none unless it is an http or
// https site. Hosts that are sign-in pages as a whole are never claimed.
[[nodiscard]] QStringList hosts(const AppSpec &spec);
// The sign-in paths of providers that have them on these hosts, ascending.
[[nodiscard]] QStringList exceptPaths(const QStringList &hosts);

// The claims of the apps with claiming on, by app. A host claimed twice goes
// to the first app, unless a later app has it as its home host and the
// first only as an alias.
[[nodiscard]] QList<Claim> resolve(const QList<App> &apps);

// The file's bytes: pretty-printed JSON, keys sorted, slashes plain; absent
// when nothing is claimed.
[[nodiscard]] std::optional<QByteArray> file(const QList<App> &apps, const QString &from);

} // namespace LinkClaims
} // namespace SiteAppCore
