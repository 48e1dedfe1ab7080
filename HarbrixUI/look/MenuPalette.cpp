/*
 * A MenuPalette is a child object of a menu. It rebuilds the menu's palette from the kit's
 * surface, ink and accent colours for the menu's current appearance, and does so again on an
 * environment change, a reparenting or a show. MadeMenus watches an owner for polished QMenu
 * children and attaches a MenuPalette to each one, so each such menu has the palette before it
 * first shows. A submenu is a separate window, so apply() also reapplies any palettes already
 * attached to a menu's window children.
 */
#include "HarbrixUI/look/MenuPalette.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Tokens.h"

#include <QEvent>
#include <QMenu>
#include <QPalette>
#include <QWidget>

namespace HarbrixUI {

MenuPalette::MenuPalette(QWidget *menu)
    : QObject(menu)
    , m_menu(menu)
{
    menu->installEventFilter(this);
    // Applied at once, so the palette is right even before any watched event arrives.
    apply();
}

namespace {

// Gives each menu made with the owner as its parent the kit's palette when
// the menu is polished, before it first shows.
class MadeMenus final : public QObject
{
public:
    explicit MadeMenus(QWidget *owner)
        : QObject(owner)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *menu = qobject_cast<QMenu *>(static_cast<QChildEvent *>(event)->child()))
                MenuPalette::follow(menu);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MenuPalette::followMenusOf(QWidget *owner)
{
    // Each call adds another watcher to the owner, but follow() still keeps one palette per menu.
    new MadeMenus(owner);
}

MenuPalette *MenuPalette::follow(QWidget *menu)
{
    // Reuses the palette a menu already has, so repeated calls add no second filter.
    if (auto *existing = menu->findChild<MenuPalette *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MenuPalette(menu);
}

bool MenuPalette::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_menu && (type == Env::changeEvent() || type == QEvent::ParentChange || type == QEvent::Show))
        apply();
    return QObject::eventFilter(watched, event);
}

void MenuPalette::apply()
{
    const Appearance appearance = appearanceOf(m_menu);
    const QColor panel = Surface::windowBottom().resolve(appearance);
    const QColor ink = Ink::primary().resolve(appearance);
    const QColor line = Surface::hairline().resolve(appearance);
    QPalette palette = m_menu->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, panel);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, ink);
    // Order matters here: the loop above sets these roles in every colour group, and this one then
    // replaces only the disabled group with the tertiary ink.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Ink::tertiary().resolve(appearance));
    palette.setColor(QPalette::Highlight, accentOf(m_menu).top.resolve(appearance));
    palette.setColor(QPalette::HighlightedText, Ink::onAccent().resolve(appearance));
    // All five bevel roles take the hairline colour, so every edge drawn from them uses that same
    // colour.
    palette.setColor(QPalette::Light, line);
    palette.setColor(QPalette::Midlight, line);
    palette.setColor(QPalette::Mid, line);
    palette.setColor(QPalette::Dark, line);
    palette.setColor(QPalette::Shadow, line);
    m_menu->setPalette(palette);
    // A menu's own menus are windows, which take no palette from it.
    for (QObject *child : m_menu->children()) {
        auto *window = qobject_cast<QWidget *>(child);
        if (!window || !window->isWindow())
            continue;
        if (auto *held = window->findChild<MenuPalette *>(QString(), Qt::FindDirectChildrenOnly))
            held->apply();
    }
}

} // namespace HarbrixUI
