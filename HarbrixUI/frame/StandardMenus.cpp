#include "HarbrixUI/frame/StandardMenus.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/SharedStyle.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTextEdit>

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

// The focused widget or the first parent, or helper object of one, that
// has `method`, a slot without arguments; none when none has.
QObject *responder(const char *method)
{
    const QByteArray signature = QByteArray(method) + "()";
    const auto answers = [&signature](const QObject *object) {
        return object->metaObject()->indexOfMethod(signature.constData()) >= 0;
    };
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (answers(widget))
            return widget;
        for (QObject *child : widget->children()) {
            if (!child->isWidgetType() && answers(child))
                return child;
        }
    }
    return nullptr;
}

enum class Command { undo, redo, cut, copy, paste, selectAll };

// The slot that carries out `command`.
const char *methodOf(Command command)
{
    switch (command) {
    case Command::undo:
        return "undo";
    case Command::redo:
        return "redo";
    case Command::cut:
        return "cut";
    case Command::copy:
        return "copy";
    case Command::paste:
        return "paste";
    case Command::selectAll:
        return "selectAll";
    }
    return "";
}

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool lineCan(const QLineEdit &line, Command command, bool pasteable)
{
    // A masked field gives its text to nobody.
    const bool shown = line.echoMode() == QLineEdit::Normal;
    const bool writable = !line.isReadOnly();
    switch (command) {
    case Command::undo:
        return writable && line.isUndoAvailable();
    case Command::redo:
        return writable && line.isRedoAvailable();
    case Command::cut:
        return writable && shown && line.hasSelectedText();
    case Command::copy:
        return shown && line.hasSelectedText();
    case Command::paste:
        return writable && pasteable;
    case Command::selectAll:
        return !line.text().isEmpty();
    }
    return false;
}

// For QPlainTextEdit and QTextEdit alike.
template<typename Editor>
bool textCan(const Editor &editor, Command command, bool pasteable)
{
    const bool writable = !editor.isReadOnly();
    const bool selected = editor.textCursor().hasSelection();
    switch (command) {
    case Command::undo:
        return writable && editor.document()->isUndoAvailable();
    case Command::redo:
        return writable && editor.document()->isRedoAvailable();
    case Command::cut:
        return writable && selected;
    case Command::copy:
        return selected;
    case Command::paste:
        return writable && pasteable;
    case Command::selectAll:
        return !editor.document()->isEmpty();
    }
    return false;
}

// A text editor tells what it can do now; any other widget or helper that
// answers a command is taken at its word. `pasteable`: the clipboard holds text.
bool focusCan(Command command, bool pasteable)
{
    QObject *target = responder(methodOf(command));
    if (const auto *line = qobject_cast<QLineEdit *>(target))
        return lineCan(*line, command, pasteable);
    if (const auto *plain = qobject_cast<QPlainTextEdit *>(target))
        return textCan(*plain, command, pasteable);
    if (const auto *rich = qobject_cast<QTextEdit *>(target))
        return textCan(*rich, command, pasteable);
    return target != nullptr;
}

// Keeps the Edit menu's editing items enabled only while the focused widget
// can act on them, following the focus, the focused editor's text and
// selection, and the clipboard.
class EditItems final : public QObject
{
public:
    using Item = std::pair<QAction *, Command>;

    EditItems(QMenu *menu, QList<Item> items)
        : QObject(menu)
        , m_items(std::move(items))
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { watch(now); });
        // Read once per change: asking the desktop's clipboard may wait on
        // another program, too long to do on every key typed.
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
            m_pasteable = clipboardHasText();
            follow();
        });
        connect(menu, &QMenu::aboutToShow, this, &EditItems::follow);
        watch(QApplication::focusWidget());
    }

private:
    void watch(QWidget *focus)
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_watching))
            disconnect(connection);
        m_watching.clear();
        if (auto *line = qobject_cast<QLineEdit *>(focus)) {
            m_watching = {connect(line, &QLineEdit::textChanged, this, &EditItems::follow),
                          connect(line, &QLineEdit::selectionChanged, this, &EditItems::follow)};
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
            m_watching = watchText(plain);
        } else if (auto *rich = qobject_cast<QTextEdit *>(focus)) {
            m_watching = watchText(rich);
        }
        follow();
    }

    template<typename Editor>
    QList<QMetaObject::Connection> watchText(Editor *editor)
    {
        return {connect(editor, &Editor::undoAvailable, this, &EditItems::follow),
                connect(editor, &Editor::redoAvailable, this, &EditItems::follow),
                connect(editor, &Editor::copyAvailable, this, &EditItems::follow),
                connect(editor, &Editor::textChanged, this, &EditItems::follow),
                connect(editor, &Editor::selectionChanged, this, &EditItems::follow)};
    }

    void follow()
    {
        for (const auto &[action, command] : std::as_const(m_items))
            action->setEnabled(focusCan(command, m_pasteable));
    }

    QList<Item> m_items;
    QList<QMetaObject::Connection> m_watching;
    bool m_pasteable = clipboardHasText();
};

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

// The desktop's style lights a bar's title only while its menu is open.
// After Escape from the menu the bar keeps the keys on that title, so it is
// lit the same way while the bar has them; a title under the pointer alone
// stays as the style draws it.
class BarStyle final : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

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
    QObject *target = responder(method);
    return target && QMetaObject::invokeMethod(target, method);
}

QMenuBar *build(const QString &name, std::function<void()> settings, std::function<void()> help, QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    bar->setStyle(sharedStyle<BarStyle>());
    QMenu *app = bar->addMenu(name);
    everywhere(item(app, Menus::settings(), control(Qt::Key_Comma), std::move(settings)))
        ->setMenuRole(QAction::PreferencesRole);
    app->addSeparator();
    everywhere(item(app, Menus::quit(name), control(Qt::Key_Q), quit))->setMenuRole(QAction::QuitRole);

    QMenu *edit = bar->addMenu(Menus::edit());
    const auto editing = [edit](const QString &title, const QKeySequence &keys, Command command) {
        return EditItems::Item{item(edit, title, keys, [command] { sendToFocus(methodOf(command)); }), command};
    };
    QList<EditItems::Item> editItems{editing(Menus::undo(), control(Qt::Key_Z), Command::undo),
                                     editing(Menus::redo(), control(Qt::Key_Z, Qt::ShiftModifier), Command::redo)};
    edit->addSeparator();
    editItems += {editing(Menus::cut(), control(Qt::Key_X), Command::cut),
                  editing(Menus::copy(), control(Qt::Key_C), Command::copy),
                  editing(Menus::paste(), control(Qt::Key_V), Command::paste),
                  editing(Menus::selectAll(), control(Qt::Key_A), Command::selectAll)};
    new EditItems(edit, editItems);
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
