/*
 * Keeps the settings-glass flag as a per-widget Env value, which reads false wherever it was never
 * set.
 */
#include "HarbrixUI/windows/SettingsGlass.h"

#include "HarbrixUI/look/Env.h"

namespace HarbrixUI {

namespace {

const EnvKey<bool> glassKey{[] { return false; }};

} // namespace

bool isSettingsGlass(const QWidget *widget)
{
    return Env::value(widget, glassKey);
}

void setSettingsGlass(QWidget *widget, bool glass)
{
    Env::set(widget, glassKey, glass);
}

} // namespace HarbrixUI
