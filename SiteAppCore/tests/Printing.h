/*
 * Gives GoogleTest printers for site-app values, so a failed expectation shows an AppSpec as its
 * compact JSON encoding and a set of shell-config edits as their names inside braces.
 */
#pragma once

#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/ShellConfig.h"

#include <QJsonDocument>

#include <ostream>

// Readable failure messages for the site-app values.
namespace SiteAppCore {

inline void PrintTo(const AppSpec &spec, std::ostream *out)
{
    *out << QJsonDocument(spec.encode()).toJson(QJsonDocument::Compact).toStdString();
}

namespace ShellConfig {

inline void PrintTo(const QSet<Edit> &edits, std::ostream *out)
{
    // Names are looked up by each Edit's integer value, so they must stay in the enum's order.
    static const char *const names[] = {"zoom", "reload", "home", "links", "nextOpen",
                                        "keys", "onTop", "login", "count"};
    *out << "{";
    // QSet's iteration order is unspecified, so the names may print in any order.
    for (const Edit edit : edits)
        *out << " " << names[int(edit)];
    *out << " }";
}

} // namespace ShellConfig
} // namespace SiteAppCore
