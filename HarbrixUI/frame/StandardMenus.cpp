#include "HarbrixUI/frame/StandardMenus.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/MenuPalette.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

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
    item(app, Menus::settings(), control(Qt::Key_Comma), std::move(settings))->setMenuRole(QAction::PreferencesRole);
    app->addSeparator();
    item(app, Menus::quit(name), control(Qt::Key_Q), quit)->setMenuRole(QAction::QuitRole);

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
    item(window, Menus::minimize(), control(Qt::Key_M), [] {
        if (QWidget *active = QApplication::activeWindow())
            active->showMinimized();
    });
    item(window, Menus::close(), control(Qt::Key_W), [] {
        if (QWidget *active = QApplication::activeWindow())
            active->close();
    });

    if (help) {
        QMenu *helpMenu = bar->addMenu(Menus::help());
        item(helpMenu, Menus::helpFor(name), control(Qt::Key_Question), std::move(help));
    }
    for (QMenu *menu : bar->findChildren<QMenu *>())
        MenuPalette::follow(menu);
    MenuPalette::follow(bar);
    return bar;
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
