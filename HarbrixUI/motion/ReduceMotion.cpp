/*
 * Reads reduced motion for a widget as the desktop setting together with an override kept in the
 * widget's environment; reduceMotion sets that override.
 */
#include "HarbrixUI/motion/ReduceMotion.h"

#include "HarbrixUI/look/DesktopSettings.h"
#include "HarbrixUI/look/Env.h"

namespace HarbrixUI {

namespace {

// By default the override is empty, leaving the decision to the desktop setting.
const EnvKey<std::optional<bool>> overrideKey{[] { return std::optional<bool>(); }};

} // namespace

ReduceMotion ReduceMotion::of(const QWidget *widget)
{
    return {DesktopSettings::shared().reduceMotion(), Env::value(widget, overrideKey)};
}

void reduceMotion(QWidget *widget, bool reduce)
{
    Env::set(widget, overrideKey, std::optional<bool>(reduce));
}

} // namespace HarbrixUI
