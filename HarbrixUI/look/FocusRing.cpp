#include "HarbrixUI/look/FocusRing.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace HarbrixUI {

namespace {

// Whether the person's last press, anywhere in the application, was of a
// key rather than of a pointer's button: seen before any widget sees it.
class LastPress final : public QObject
{
public:
    static bool wasKey() { return record()->m_key; }

    // Starts watching, once for the whole application.
    static LastPress *record()
    {
        static QPointer<LastPress> shared;
        if (!shared) {
            shared = new LastPress;
            shared->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(shared);
        }
        return shared;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: // a key that a shortcut takes
            m_key = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            m_key = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_key = false;
};

} // namespace

FocusRing::FocusRing(QWidget *control, std::function<void()> changed)
    : QObject(control)
    , m_changed(changed ? std::move(changed) : [control] { control->update(); })
{
    LastPress::record();
    control->installEventFilter(this);
    // A scroll area's clicks land on its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        area->viewport()->installEventFilter(this);
}

void FocusRing::watch(QWidget *control, std::function<void()> changed)
{
    if (!control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(control, std::move(changed));
}

bool FocusRing::shows(const QWidget *control)
{
    if (!control->hasFocus())
        return false;
    const auto *ring = control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly);
    return !ring || ring->m_fromKeyboard;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the control's own handler, which repaints for the focus.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_fromKeyboard) {
        m_fromKeyboard = false;
        m_changed();
    }
    if (type == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_fromKeyboard = true;
            break;
        // The window shows what it showed when it left, and a control a
        // menu hands the focus back to what it showed before the menu.
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        case Qt::MouseFocusReason:
            m_fromKeyboard = false;
            break;
        // Moved by the program, or back from the menu bar: the ring shows
        // while the person works by keys, whoever moved the focus.
        default:
            m_fromKeyboard = LastPress::wasKey();
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
