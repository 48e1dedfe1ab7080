#include "HarbrixUI/controls/KeyClaim.h"

#include "HarbrixUI/look/ObjectKind.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace HarbrixUI {

namespace {

// Sees every key event of the application before its receiver does and
// hands the presses the claims take to them, in the order KeyClaim tells.
class KeyRouter final : public QObject
{
public:
    // Made with the first claim; it ends with the application.
    static KeyRouter &shared()
    {
        if (!s_router) {
            s_router = new KeyRouter(qApp);
            qApp->installEventFilter(s_router);
        }
        return *s_router;
    }
    static KeyRouter *existing() { return s_router; }

    void add(KeyClaim *claim) { m_claims.append(claim); }
    void remove(KeyClaim *claim) { m_claims.removeOne(claim); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        QWidget *receiver = asWidget(watched);
        if (!receiver)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (const KeyClaim *card = topCard(receiver->window()))
            return toCard(card->owner(), receiver, type, key);
        return toWindow(receiver, type, key);
    }

private:
    using QObject::QObject;

    // Of the card claims shown in `window`, the one made last; none without.
    const KeyClaim *topCard(const QWidget *window) const
    {
        for (auto it = m_claims.crbegin(); it != m_claims.crend(); ++it) {
            if ((*it)->rank() == KeyClaim::Rank::card && (*it)->isLiveIn(window))
                return *it;
        }
        return nullptr;
    }

    // Last made first, within `rank`.
    KeyClaim *find(const QWidget *window, KeyClaim::Rank rank, QKeyCombination pressed,
                   const QWidget *owner = nullptr) const
    {
        for (auto it = m_claims.crbegin(); it != m_claims.crend(); ++it) {
            KeyClaim *claim = *it;
            if (claim->rank() == rank && claim->isLiveIn(window) && claim->matches(pressed)
                && (!owner || claim->owner() == owner))
                return claim;
        }
        return nullptr;
    }

    // While a card is up every key stops here. A control inside the card is
    // asked first, as Qt asks with ShortcutOverride: a focused button keeps
    // Return for itself. What it leaves reaches the card, where the card's
    // own keys act and the others stop, past every shortcut and menu.
    bool toCard(QWidget *card, QWidget *receiver, QEvent::Type type, QKeyEvent *key)
    {
        const QKeyCombination pressed = key->keyCombination();
        const bool within = card->isAncestorOf(receiver);
        if (type == QEvent::ShortcutOverride) {
            m_chosen.clear();
            if (within)
                return false;
            m_chosen = find(card->window(), KeyClaim::Rank::card, pressed, card);
            m_pressed = pressed;
            key->accept();
            return true;
        }
        if (takesChosen(type, pressed))
            return runChosen(card->window(), key);
        if (within || receiver == card)
            return false;
        key->accept();
        return true;
    }

    // Qt asks the focused widget and its parents first whether they want the
    // key (ShortcutOverride); only once it reaches the window unclaimed do
    // the window's claims get it, ahead of the menus, and then its press
    // goes to the claim instead of to the focused widget.
    bool toWindow(QWidget *receiver, QEvent::Type type, QKeyEvent *key)
    {
        const QKeyCombination pressed = key->keyCombination();
        if (type == QEvent::ShortcutOverride) {
            m_chosen.clear();
            if (!receiver->isWindow())
                return false;
            KeyClaim *claim = find(receiver, KeyClaim::Rank::offer, pressed);
            if (!claim)
                claim = find(receiver, KeyClaim::Rank::window, pressed);
            if (!claim)
                return false;
            m_chosen = claim;
            m_pressed = pressed;
            key->accept();
            return true;
        }
        if (!takesChosen(type, pressed))
            return false;
        return runChosen(receiver->window(), key);
    }

    // The press of the key whose ShortcutOverride chose a claim.
    bool takesChosen(QEvent::Type type, QKeyCombination pressed) const
    {
        return type == QEvent::KeyPress && m_chosen && pressed == m_pressed;
    }

    // Runs the chosen claim, if it is still live in `window`; the press is its.
    bool runChosen(const QWidget *window, QKeyEvent *key)
    {
        const QPointer<KeyClaim> chosen = m_chosen;
        m_chosen.clear();
        key->accept();
        if (chosen->isLiveIn(window))
            chosen->run();
        return true;
    }

    static inline QPointer<KeyRouter> s_router;
    QList<KeyClaim *> m_claims; // in the order they were made
    QPointer<KeyClaim> m_chosen; // took the coming press
    QKeyCombination m_pressed;
};

} // namespace

KeyClaim::KeyClaim(QWidget *owner, Rank rank, const QList<QKeySequence> &keys, std::function<void()> run)
    : QObject(owner)
    , m_rank(rank)
    , m_keys(keys)
    , m_run(std::move(run))
{
    KeyRouter::shared().add(this);
}

KeyClaim::~KeyClaim()
{
    if (KeyRouter *router = KeyRouter::existing())
        router->remove(this);
}

QWidget *KeyClaim::owner() const
{
    return static_cast<QWidget *>(parent());
}

bool KeyClaim::isLiveIn(const QWidget *window) const
{
    const QWidget *widget = owner();
    return m_enabled && widget->isVisible() && widget->isEnabled() && widget->window() == window;
}

bool KeyClaim::matches(QKeyCombination pressed) const
{
    // Enter on the keypad is the same key as Return's twin without it.
    const QKeyCombination plain(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key());
    for (const QKeySequence &sequence : m_keys) {
        if (sequence.count() == 1 && (sequence[0] == pressed || sequence[0] == plain))
            return true;
    }
    return false;
}

void KeyClaim::run() const
{
    // A copy: the action may take its own claim away.
    const std::function<void()> action = m_run;
    if (action)
        action();
}

} // namespace HarbrixUI
