/*
 * Stores a widget's appearance as an optional environment value whose fallback is empty, so a
 * widget with none set anywhere up its parent chain takes the desktop's appearance instead.
 */
#include "HarbrixUI/look/Appearance.h"

#include "HarbrixUI/look/DesktopSettings.h"
#include "HarbrixUI/look/Env.h"

#include <optional>

namespace HarbrixUI {

namespace {

const EnvKey<std::optional<Appearance>> appearanceKey{[] { return std::optional<Appearance>(); }};

} // namespace

Appearance appearanceOf(const QWidget *widget)
{
    return Env::value(widget, appearanceKey).value_or(DesktopSettings::shared().appearance());
}

void setAppearance(QWidget *widget, Appearance appearance)
{
    Env::set(widget, appearanceKey, std::optional<Appearance>(appearance));
}

} // namespace HarbrixUI
