#pragma once

#include "HarbrixKit/models/Shortcut.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <map>

namespace HarbrixKit {

// Why one named binding clashes: other bindings on the same keys (their
// names, sorted), or keys the system itself uses.
template<typename T>
struct ShortcutConflict
{
    enum class Kind { sameAs, system };

    Kind kind = Kind::system;
    QList<T> names;

    [[nodiscard]] static ShortcutConflict sameAs(QList<T> others) { return {Kind::sameAs, std::move(others)}; }
    [[nodiscard]] static ShortcutConflict system() { return {Kind::system, {}}; }

    bool operator==(const ShortcutConflict &) const = default;
};

namespace ShortcutConflicts {

// Bindings without a clash are absent, so an empty result means no conflicts.
// A duplicate is reported in preference to a system clash.
template<typename T>
std::map<T, ShortcutConflict<T>> find(const std::map<T, Shortcut> &bindings, const QSet<Shortcut> &systemShortcuts)
{
    std::map<T, ShortcutConflict<T>> result;
    for (const auto &[name, shortcut] : bindings) {
        QList<T> others;
        for (const auto &[otherName, otherShortcut] : bindings) {
            if (otherName != name && otherShortcut == shortcut)
                others.append(otherName);
        }
        std::sort(others.begin(), others.end());
        if (!others.isEmpty())
            result.emplace(name, ShortcutConflict<T>::sameAs(others));
        else if (systemShortcuts.contains(shortcut))
            result.emplace(name, ShortcutConflict<T>::system());
    }
    return result;
}

} // namespace ShortcutConflicts
} // namespace HarbrixKit
