#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace HarbrixUI {

// One of the kit's window-wide keys: key sequences that run an action in the
// window of the claim's owner while the owner is shown and enabled. One
// place decides, for every window alike, which claim a press goes to:
//  1. the topmost modal card (the owner of the last shown claim of rank
//     card): while one is up, keys reach only it. Its own keys act unless
//     a focused widget inside the card keeps them; any other key goes only
//     to a focused widget inside the card, never to the window's shortcuts
//     or menus;
//  2. otherwise a card that asks nothing (rank offer: an undo offer, a
//     notice), taking only its own keys,
//  3. then the window's other claims (rank window), the last made first;
//  4. what no claim takes goes to the focused widget and the menus' actions.
// A focused widget that asks for a key for itself (by accepting its
// ShortcutOverride, as text fields do for Ctrl+Z and buttons for Return)
// keeps it from every rank, as it would from any shortcut.
class KeyClaim final : public QObject
{
    Q_OBJECT

public:
    enum class Rank { card, offer, window };

    // Lives as long as `owner`, or until deleted.
    KeyClaim(QWidget *owner, Rank rank, const QList<QKeySequence> &keys, std::function<void()> run);
    ~KeyClaim() override;

    [[nodiscard]] QWidget *owner() const;
    [[nodiscard]] Rank rank() const { return m_rank; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Shown, enabled and in `window`.
    [[nodiscard]] bool isLiveIn(const QWidget *window) const;
    [[nodiscard]] bool matches(QKeyCombination pressed) const;
    void run() const;

private:
    Rank m_rank;
    QList<QKeySequence> m_keys;
    std::function<void()> m_run;
    bool m_enabled = true;
};

} // namespace HarbrixUI
