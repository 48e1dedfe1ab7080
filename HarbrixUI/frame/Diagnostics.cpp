/*
 * Assembles the support report text. The fixed version, system and model facts come first and the
 * caller's extra facts after them. DiagnosticReport::text then combines these with the subsystem's
 * log, the host name, the user name and the home folder. The other two functions are thin wrappers
 * over the kit.
 */
#include "HarbrixUI/frame/Diagnostics.h"

#include "HarbrixKit/config/SystemFacts.h"
#include "HarbrixUI/frame/AppContext.h"
#include "Platform/UserFolders.h"

namespace HarbrixUI::Diagnostics {

QString report(const AppContext &context, const QList<HarbrixKit::DiagnosticReport::Fact> &extra)
{
    // The version fact joins version and build. For example, "1.2" and "34" give "1.2 (34)"; an
    // empty build gives "1.2 ()".
    QList<HarbrixKit::DiagnosticReport::Fact> facts{
        {QStringLiteral("Version"), AppContext::appVersion() + QStringLiteral(" (") + AppContext::appBuild() + u')'},
        {QStringLiteral("macOS"), HarbrixKit::SystemFacts::systemVersion()},
        {QStringLiteral("Mac"), macModel()},
    };
    // The extra facts keep the caller's order, after the fixed three.
    facts.append(extra);
    return HarbrixKit::DiagnosticReport::text(context.product().name, facts, recentLog(context.bundleId()),
                                              HarbrixKit::SystemFacts::hostName(),
                                              HarbrixKit::SystemFacts::userName(), Platform::UserFolders::home());
}

QStringList recentLog(const QString &subsystem)
{
    return HarbrixKit::DiagnosticReport::logLines(subsystem);
}

QString macModel()
{
    return HarbrixKit::SystemFacts::hardwareModel();
}

} // namespace HarbrixUI::Diagnostics
