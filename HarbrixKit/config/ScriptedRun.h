#pragma once

#include <QStringList>

class QProcessEnvironment;

namespace HarbrixKit::ScriptedRun {

// True during a scripted interface run: the kit's permission screens then
// skip the live permission prompts. False in the shipped build.
[[nodiscard]] bool isActive();
void setActive(bool active);

// True when flag is set, HARBRIX_TEST_DESKTOP or HARBRIX_NEEDS_SCREEN is
// exactly "1", or "--state-dir" is one of the arguments. Nothing in this build
// calls it.
[[nodiscard]] bool detect(const QProcessEnvironment &environment, const QStringList &arguments, bool flag);

} // namespace HarbrixKit::ScriptedRun
