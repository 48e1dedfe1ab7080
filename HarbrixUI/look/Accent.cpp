/*
 * Turns an application's accent pair into colours that follow the appearance, and builds the
 * top-to-bottom accent fill from them. The accent is stored on and read from widgets through the
 * kit's environment key.
 */
#include "HarbrixUI/look/Accent.h"

#include "HarbrixUI/look/Env.h"

namespace HarbrixUI {

namespace {

DynamicColor stop(std::uint32_t dark, std::uint32_t light)
{
    return {{dark, 1}, {light, 1}};
}

// The key's function supplies the kit's default accent, and accentOf returns that accent when none
// has been set.
const EnvKey<Accent> accentKey{[] { return Accent(HarbrixKit::AccentPair::kitDefault()); }};

} // namespace

// Each of the three colours takes the pair's dark value first and its light value second, through
// stop.
Accent::Accent(const HarbrixKit::AccentPair &pair)
    : top(stop(pair.dark.top, pair.light.top))
    , bottom(stop(pair.dark.bottom, pair.light.bottom))
    , ink(stop(pair.dark.ink, pair.light.ink))
    , name(pair.name)
{}

QLinearGradient Accent::gradient(const QRectF &rect, Appearance appearance) const
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top.resolve(appearance));
    gradient.setColorAt(1, bottom.resolve(appearance));
    return gradient;
}

Accent accentOf(const QWidget *widget)
{
    return Env::value(widget, accentKey);
}

void setAccent(QWidget *widget, const Accent &accent)
{
    Env::set(widget, accentKey, accent);
}

} // namespace HarbrixUI
