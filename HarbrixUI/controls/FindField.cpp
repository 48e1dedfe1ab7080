/*
 * Wraps a GlassField with a magnifying-glass symbol and watches its inner line editor for keys.
 * Focus reaches the field three ways: Ctrl+F through a window-ranked key claim, a FindRequest
 * posted for this widget's window, or a direct focusField() call. The event filter claims Escape
 * and Down during ShortcutOverride so that window shortcuts do not take them, then acts on them at
 * KeyPress, either emptying the field or handing the focus to the list.
 */
#include "HarbrixUI/controls/FindField.h"

#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/KeyClaim.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace HarbrixUI {

FindField::FindField(const QString &prompt, QWidget *list, QWidget *parent)
    : QWidget(parent)
    , m_field(new GlassField(prompt, QStringLiteral("magnifyingglass"), GlassField::Kind::plain, this))
    , m_list(list)
{
    // Copies the inner field's size policy so that layouts treat the wrapper just as they would
    // treat the field.
    setSizePolicy(m_field->sizePolicy());
    setFocusProxy(m_field);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    m_field->editor()->installEventFilter(this);
    connect(m_field, &GlassField::textChanged, this, &FindField::textChanged);
    // Anywhere in the window, ahead of the menus' Find.
    new KeyClaim(this, KeyClaim::Rank::window, {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { focusField(); });

    // Every window shares the request, so the window check keeps a Find in one window from pulling
    // focus in another; a null window matches none.
    connect(&FindRequest::shared(), &FindRequest::requested, this, [this](QWidget *window) {
        if (window && window == this->window())
            focusField();
    });
}

QString FindField::text() const
{
    return m_field->text();
}

void FindField::setText(const QString &text)
{
    m_field->setText(text);
}

bool FindField::isFocused() const
{
    return m_field->isFocused();
}

void FindField::focusField()
{
    m_field->editor()->setFocus(Qt::ShortcutFocusReason);
}

void FindField::leave()
{
    m_field->editor()->clearFocus();
    if (m_list)
        m_list->setFocus(Qt::OtherFocusReason);
}

bool FindField::ownKey(const QKeyEvent &key) const
{
    // Any modifier, such as Shift+Down, leaves the key to the editor and the window.
    if (key.modifiers() != Qt::NoModifier)
        return false;
    return key.key() == Qt::Key_Escape || (key.key() == Qt::Key_Down && m_list);
}

bool FindField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field->editor())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The keys the field acts on are not the window's shortcuts.
        if (ownKey(*static_cast<QKeyEvent *>(event)))
            event->accept();
        // Returning false lets the override still reach the editor. Accepting it only makes Qt
        // deliver the key as a KeyPress instead of firing a shortcut.
        return false;
    }
    if (event->type() != QEvent::KeyPress || !ownKey(*static_cast<QKeyEvent *>(event)))
        return QWidget::eventFilter(watched, event);
    // Escape on a field with text clears it and keeps the focus, so a second Escape leaves. Down,
    // or Escape on an empty field, leaves at once.
    if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !text().isEmpty())
        setText(QString());
    else
        leave();
    return true;
}

} // namespace HarbrixUI
