#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace HarbrixUI {

// The process's global hot keys as the kit's controls see them: named holds
// that keep every hot key unregistered while any hold is taken, so that a
// control recording a shortcut gets the keys instead of their bindings. The
// application frame installs the one that really registers keys.
class HotKeys
{
public:
    virtual ~HotKeys() = default;

    // Takes (true) or releases (false) the hold `name`. Applies the bindings
    // again when the first hold is taken or the last one released; taking a
    // hold that is taken, or releasing one that is not, changes nothing.
    void hold(const QString &name, bool held);
    [[nodiscard]] bool isHeld() const { return !m_holds.isEmpty(); }
    [[nodiscard]] QSet<QString> holds() const { return m_holds; }

    // Unregisters every hot key and, unless a hold is taken, registers the
    // bindings again. Returns the names the system refused.
    virtual QStringList apply() = 0;

    // The one instance of the process: the installed one, else one for a
    // program that binds no hot keys.
    [[nodiscard]] static HotKeys &shared();
    // Makes `hotKeys` the shared one; nullptr goes back to the default.
    static void install(HotKeys *hotKeys);

private:
    QSet<QString> m_holds;
};

} // namespace HarbrixUI
