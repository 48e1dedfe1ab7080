/*
 * Tracks named holds and re-applies the bindings whenever the held state flips; shared() returns
 * the installed instance, or a static one whose apply() registers nothing.
 */
#include "HarbrixUI/controls/HotKeys.h"

namespace HarbrixUI {

namespace {

class Unbound final : public HotKeys
{
public:
    QStringList apply() override { return {}; }
};

HotKeys *installed = nullptr;

} // namespace

void HotKeys::hold(const QString &name, bool held)
{
    const bool wasHeld = isHeld();
    if (held)
        m_holds.insert(name);
    else
        m_holds.remove(name);
    // The list of refused names that apply() returns is discarded here.
    if (isHeld() != wasHeld)
        apply();
}

HotKeys &HotKeys::shared()
{
    if (installed)
        return *installed;
    static Unbound unbound;
    return unbound;
}

void HotKeys::install(HotKeys *hotKeys)
{
    installed = hotKeys;
}

} // namespace HarbrixUI
