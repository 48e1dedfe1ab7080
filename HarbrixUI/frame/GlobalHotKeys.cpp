/*
 * Keeps named hot-key bindings registered with a KeyGrabber and turns the grabber's pressed ids
 * back into binding names for the handler. Each apply releases every id it holds and registers
 * afresh unless a hold is taken. m_names maps only accepted ids to names, so fire ignores ids that
 * were refused or released.
 */
#include "HarbrixUI/frame/GlobalHotKeys.h"

#include "HarbrixUI/frame/KeyGrabber.h"

#include <algorithm>

namespace HarbrixUI {

GlobalHotKeys::GlobalHotKeys(std::unique_ptr<KeyGrabber> grabber)
    : m_grabber(std::move(grabber))
{
    m_grabber->onPressed = [this](quint32 id) { fire(id); };
}

GlobalHotKeys::~GlobalHotKeys()
{
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        m_grabber->release(it.key());
    // Uninstalls only when the kit's shared hot keys are this object, so a destroyed instance is
    // never left installed.
    if (&HotKeys::shared() == this)
        install(nullptr);
}

GlobalHotKeys &GlobalHotKeys::shared()
{
    // A static local: made and installed on the first call only, and never deleted.
    static GlobalHotKeys *instance = [] {
        auto *made = new GlobalHotKeys(KeyGrabber::live());
        install(made);
        return made;
    }();
    return *instance;
}

QStringList GlobalHotKeys::setBindings(const Bindings &bindings, Handler handler)
{
    m_bindings = bindings;
    m_handler = std::move(handler);
    return apply();
}

QStringList GlobalHotKeys::apply()
{
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        m_grabber->release(it.key());
    m_names.clear();
    // While held, everything stays released, the returned list is empty and onRefused is not
    // called.
    if (isHeld())
        return {};

    QStringList names = m_bindings.keys();
    std::sort(names.begin(), names.end());
    QStringList refused;
    quint32 id = 0;
    for (const QString &name : std::as_const(names)) {
        ++id;
        if (m_grabber->grab(id, m_bindings.value(name)))
            m_names.insert(id, name);
        else
            refused.append(name);
    }
    if (!refused.isEmpty() && onRefused)
        onRefused(refused);
    return refused;
}

void GlobalHotKeys::fire(quint32 id)
{
    const auto found = m_names.constFind(id);
    if (found != m_names.cend() && m_handler)
        m_handler(*found);
}

bool GlobalHotKeys::allowed(const QStringList &arguments, bool first, bool second)
{
    if (!first)
        return true;
    if (second)
        return false;
    return !arguments.contains(QStringLiteral("--no-hotkeys"));
}

} // namespace HarbrixUI
