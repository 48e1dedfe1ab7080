#include "HarbrixUI/frame/StandardMenus.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/MenuPalette.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QHash>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>

namespace HarbrixUI::StandardMenus {

namespace {

namespace Menus = HarbrixKit::Copy::Menus;

QAction *item(QMenu *menu, const QString &title, const QKeySequence &keys, std::function<void()> action)
{
    QAction *added = menu->addAction(title);
    added->setShortcut(keys);
    QObject::connect(added, &QAction::triggered, menu, std::move(action));
    return added;
}

// An item whose keys work in every window of the application, not only in
// the one that holds the menu bar, as a desktop's menu bar serves them all:
// the commands for the application and for the window in front.
QAction *everywhere(QAction *item)
{
    item->setShortcutContext(Qt::ApplicationShortcut);
    return item;
}

// Ctrl plus a key, the Linux form of a Command key equivalent.
QKeySequence control(int key, Qt::KeyboardModifiers also = Qt::NoModifier)
{
    return QKeySequence(QKeyCombination(Qt::ControlModifier | also, Qt::Key(key)));
}

bool answers(QObject *object, const QByteArray &signature)
{
    return object->metaObject()->indexOfMethod(signature.constData()) >= 0
        && QMetaObject::invokeMethod(object, signature.left(signature.indexOf('(')).constData());
}

// Set on a menu whose letter markLetters() chose, so that a later call may
// choose again.
constexpr const char *chosenLetter = "harbrixChosenLetter";

// The title without its letter's mark; "&&", a plain ampersand, stays.
QString unmarked(const QString &title)
{
    QString plain;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) == u'&' && i + 1 < title.size()) {
            ++i; // past the mark, or the first of "&&"
            if (title.at(i) == u'&')
                plain += u'&';
        }
        plain += title.at(i);
    }
    return plain;
}

// The letter a single Alt key sequence stands for; none for any other.
QChar altLetter(const QKeySequence &keys)
{
    if (keys.count() != 1 || keys[0].keyboardModifiers() != Qt::AltModifier)
        return {};
    const int key = keys[0].key();
    return key >= Qt::Key_A && key <= Qt::Key_Z ? QChar(key) : QChar();
}

// The letters the window answers Alt for itself: its shortcuts and its
// buttons' letters.
QSet<QChar> windowLetters(const QWidget *window)
{
    QList<QKeySequence> keys;
    for (const QAction *action : window->findChildren<QAction *>())
        keys += action->shortcuts();
    for (const QShortcut *shortcut : window->findChildren<QShortcut *>())
        keys += shortcut->keys();
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        keys += QKeySequence::mnemonic(button->text());
    QSet<QChar> letters;
    for (const QKeySequence &each : std::as_const(keys)) {
        if (const QChar letter = altLetter(each); !letter.isNull())
            letters.insert(letter);
    }
    return letters;
}

// Where in `plain` the first free letter stands, only a word's first
// letter when `wordStart` is set; -1 when none is free.
qsizetype freeLetter(const QString &plain, const QSet<QChar> &taken, bool wordStart)
{
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar letter = plain.at(i).toUpper();
        const bool startsWord = i == 0 || !plain.at(i - 1).isLetterOrNumber();
        if (letter >= u'A' && letter <= u'Z' && (startsWord || !wordStart) && !taken.contains(letter))
            return i;
    }
    return -1;
}

void quit()
{
    MacCalls::live().quit();
}

void postFind()
{
    FindRequest::post(QApplication::activeWindow());
}

} // namespace

bool sendToFocus(const char *method)
{
    const QByteArray signature = QByteArray(method) + "()";
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (answers(widget, signature))
            return true;
        for (QObject *child : widget->children()) {
            if (!child->isWidgetType() && answers(child, signature))
                return true;
        }
    }
    return false;
}

QMenuBar *build(const QString &name, std::function<void()> settings, std::function<void()> help, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    QMenu *app = bar->addMenu(name);
    everywhere(item(app, Menus::settings(), control(Qt::Key_Comma), std::move(settings)))
        ->setMenuRole(QAction::PreferencesRole);
    app->addSeparator();
    everywhere(item(app, Menus::quit(name), control(Qt::Key_Q), quit))->setMenuRole(QAction::QuitRole);

    QMenu *edit = bar->addMenu(Menus::edit());
    const auto send = [](const char *method) { return [method] { sendToFocus(method); }; };
    item(edit, Menus::undo(), control(Qt::Key_Z), send("undo"));
    item(edit, Menus::redo(), control(Qt::Key_Z, Qt::ShiftModifier), send("redo"));
    edit->addSeparator();
    item(edit, Menus::cut(), control(Qt::Key_X), send("cut"));
    item(edit, Menus::copy(), control(Qt::Key_C), send("copy"));
    item(edit, Menus::paste(), control(Qt::Key_V), send("paste"));
    item(edit, Menus::selectAll(), control(Qt::Key_A), send("selectAll"));
    edit->addSeparator();
    item(edit, Menus::find(), control(Qt::Key_F), postFind);

    QMenu *window = bar->addMenu(Menus::window());
    everywhere(item(window, Menus::minimize(), control(Qt::Key_M), [] {
        if (QWidget *active = QApplication::activeWindow())
            active->showMinimized();
    }));
    everywhere(item(window, Menus::close(), control(Qt::Key_W), [] {
        if (QWidget *active = QApplication::activeWindow())
            active->close();
    }));

    if (help) {
        QMenu *helpMenu = bar->addMenu(Menus::help());
        everywhere(item(helpMenu, Menus::helpFor(name), control(Qt::Key_Question), std::move(help)));
    }
    for (QMenu *menu : bar->findChildren<QMenu *>())
        MenuPalette::follow(menu);
    MenuPalette::follow(bar);
    markLetters(bar);
    return bar;
}

void markLetters(QMenuBar *bar)
{
    QList<QMenu *> menus;
    for (QAction *action : bar->actions()) {
        if (action->menu())
            menus.append(action->menu());
    }
    QSet<QChar> taken = windowLetters(bar->window());
    // The letters the titles' authors marked come first, in the bar's order.
    QList<QMenu *> unmarkedMenus;
    for (QMenu *menu : std::as_const(menus)) {
        const QKeySequence marked = QKeySequence::mnemonic(menu->title());
        const QChar letter = altLetter(marked);
        if (!menu->property(chosenLetter).toBool() && !letter.isNull() && !taken.contains(letter))
            taken.insert(letter);
        else
            unmarkedMenus.append(menu);
    }
    // Then a word's first letter for each menu that can have one, and any
    // free letter for the rest.
    QHash<QMenu *, qsizetype> chosen;
    for (const bool wordStart : {true, false}) {
        for (QMenu *menu : std::as_const(unmarkedMenus)) {
            if (chosen.contains(menu))
                continue;
            const QString title = unmarked(menu->title());
            if (const qsizetype at = freeLetter(title, taken, wordStart); at >= 0) {
                taken.insert(title.at(at).toUpper());
                chosen.insert(menu, at);
            }
        }
    }
    for (QMenu *menu : std::as_const(unmarkedMenus)) {
        QString title = unmarked(menu->title());
        if (chosen.contains(menu))
            title.insert(chosen.value(menu), u'&');
        menu->setTitle(title);
        menu->setProperty(chosenLetter, chosen.contains(menu));
    }
}

QList<QAction *> commands(const QString &name, std::function<void()> settings, QObject *parent)
{
    const auto command = [parent](const QString &title, const QKeySequence &keys, std::function<void()> run) {
        auto *action = new QAction(title, parent);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(action, &QAction::triggered, parent, std::move(run));
        return action;
    };
    return {command(Menus::settings(), control(Qt::Key_Comma), std::move(settings)),
            command(Menus::quit(name), control(Qt::Key_Q), quit),
            command(Menus::find(), control(Qt::Key_F), postFind),
            command(Menus::close(), control(Qt::Key_W), [] {
                if (QWidget *active = QApplication::activeWindow())
                    active->close();
            })};
}

} // namespace HarbrixUI::StandardMenus
