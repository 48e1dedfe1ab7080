/*
 * Embeds a frameless, buttonless QDateTimeEdit in a painted rounded frame and reports only the
 * edits the user makes. setSelection() and setEarliest() raise m_setting around their editor
 * calls, and the dateTimeChanged handler drops any change made while the flag is up. The text
 * colour follows the appearance and is refreshed on polish and on the kit's environment change.
 */
#include "HarbrixUI/controls/GlassDatePicker.h"

#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FieldRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

namespace HarbrixUI {

GlassDatePicker::GlassDatePicker(const QString &title, const QDateTime &selection,
                                 const std::optional<QDateTime> &earliest, bool time, QWidget *parent)
    : QWidget(parent)
    , m_editor(new QDateTimeEdit(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(m_editor);
    m_editor->setFrame(false);
    m_editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_editor->setCalendarPopup(false);
    m_editor->setFont(Font::body13());
    m_editor->setAccessibleName(title);
    const QLocale locale;
    // Uses the locale's short date, plus its short time with any seconds field and its separator
    // removed, so "HH:mm:ss" becomes "HH:mm".
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (time)
        format += QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat).remove(QRegularExpression(QStringLiteral("[.:]s+")));
    m_editor->setDisplayFormat(format);
    FieldRing::follow(this, m_editor);
    // The earliest moment is set before the selection, so the selection is shown against the new
    // limit. Both calls run with m_setting raised and emit nothing.
    setEarliest(earliest);
    setSelection(selection);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(padding), 0, int(padding), 0);
    row->addWidget(m_editor);
    setMinimumHeight(int(minimumHeight));

    connect(m_editor, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &chosen) {
        if (!m_setting)
            emit picked(chosen);
    });
    updateLook();
}

QDateTime GlassDatePicker::selection() const
{
    return m_editor->dateTime();
}

void GlassDatePicker::setSelection(const QDateTime &selection)
{
    // An equal moment returns before touching the editor, so the editor is not reset.
    if (m_editor->dateTime() == selection)
        return;
    m_setting = true;
    m_editor->setDateTime(selection);
    m_setting = false;
}

void GlassDatePicker::setEarliest(const std::optional<QDateTime> &earliest)
{
    // Changing the minimum can move a selection that falls before it; the flag keeps that move
    // from being reported as the user's pick.
    m_setting = true;
    if (earliest)
        m_editor->setMinimumDateTime(*earliest);
    else
        m_editor->clearMinimumDateTime();
    m_setting = false;
}

void GlassDatePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FieldRing::paintFrame(painter, this, cornerRadius);
}

bool GlassDatePicker::event(QEvent *event)
{
    if (event->type() == QEvent::Polish || event->type() == Env::changeEvent())
        updateLook();
    return QWidget::event(event);
}

void GlassDatePicker::updateLook()
{
    const Appearance appearance = appearanceOf(this);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Ink::primary().resolve(appearance));
    m_editor->setPalette(palette);
}

} // namespace HarbrixUI
