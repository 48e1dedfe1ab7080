#pragma once

#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixUI/controls/HotKeys.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace HarbrixUI {

class KeyGrabber;

// The process's global hot keys: named bindings that work whichever program
// is in front. Bindings are registered in the order of their names with the
// ids 1, 2, 3, ...; a refused binding keeps its id. While any hold is taken
// (the shortcut recorder takes one) nothing is registered.
class GlobalHotKeys final : public HotKeys
{
public:
    using Bindings = QHash<QString, HarbrixKit::Shortcut>;
    using Handler = std::function<void(const QString &name)>;

    explicit GlobalHotKeys(std::unique_ptr<KeyGrabber> grabber);
    ~GlobalHotKeys() override;

    // The one instance, on the desktop's live grabs, made on first use and
    // installed as the kit's shared hot keys.
    [[nodiscard]] static GlobalHotKeys &shared();

    // Replaces the bindings and the handler, then applies them. Returns the
    // names the desktop refused.
    QStringList setBindings(const Bindings &bindings, Handler handler);
    QStringList apply() override;

    [[nodiscard]] int registeredCount() const { return int(m_names.size()); }
    // Calls the handler with the binding registered under the id, if any.
    void fire(quint32 id);

    // Told the refused names after an apply that was refused anything.
    std::function<void(const QStringList &refused)> onRefused;

    // Whether a run may register hot keys: always when the first flag is
    // off, never when both are on, else unless "--no-hotkeys" was given.
    [[nodiscard]] static bool allowed(const QStringList &arguments, bool first, bool second);

private:
    std::unique_ptr<KeyGrabber> m_grabber;
    Bindings m_bindings;
    Handler m_handler;
    QHash<quint32, QString> m_names;
};

} // namespace HarbrixUI
