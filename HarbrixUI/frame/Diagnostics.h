#pragma once

#include "HarbrixKit/text/DiagnosticReport.h"

#include <QList>
#include <QStringList>

namespace HarbrixUI {

class AppContext;

// The support report's facts and log, gathered on this machine only.
namespace Diagnostics {

// The report: version, system and model facts, then `extra` in order, then
// this run's log of the application's own subsystem, cleaned of the
// computer's and the user's names.
[[nodiscard]] QString report(const AppContext &context, const QList<HarbrixKit::DiagnosticReport::Fact> &extra);

// This run's log lines of the subsystem, oldest first, as
// "HH:mm:ss category: message".
[[nodiscard]] QStringList recentLog(const QString &subsystem);

// The hardware model; empty when the firmware names none.
[[nodiscard]] QString macModel();

} // namespace Diagnostics
} // namespace HarbrixUI
