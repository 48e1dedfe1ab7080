#include "HarbrixUI/controls/FindField.h"

#include "HarbrixUI/controls/FindRequest.h"
#include "HarbrixUI/controls/GlassField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace HarbrixUI {

FindField::FindField(const QString &prompt, QWidget *list, QWidget *parent)
    : QWidget(parent)
    , m_field(new GlassField(prompt, QStringLiteral("magnifyingglass"), GlassField::Kind::plain, this))
    , m_list(list)
{
    setSizePolicy(m_field->sizePolicy());
    setFocusProxy(m_field);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    m_field->editor()->installEventFilter(this);
    connect(m_field, &GlassField::textChanged, this, &FindField::textChanged);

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

bool FindField::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(event);
}

void FindField::watchWindow()
{
    if (m_window == window())
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_window->installEventFilter(this);
}

bool FindField::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F anywhere in the window, ahead of any shortcut of the window or
    // its menus: keys nobody below took travel up to the window.
    if (watched == m_window && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
            if (event->type() == QEvent::KeyPress)
                focusField();
            event->accept();
            return true;
        }
        return false;
    }
    if (watched != m_field->editor() || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        if (!text().isEmpty())
            setText(QString());
        else
            leave();
        return true;
    }
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && m_list) {
        leave();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace HarbrixUI
