/*
 * Builds the bottom strip of a work area: a text column with the status line and an optional note,
 * and a large main button, all inside a content widget. Clicks, Return/Enter and Ctrl+Return all
 * run the same guarded `press`, which calls the action only while it is enabled and no busy bar
 * exists. setBusy creates, updates or deletes the busy bar. follow then hides the content while
 * busy and enables the button and key claims from the current flags.
 */
#include "HarbrixUI/flows/ActionBar.h"

#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

ActionBar::ActionBar(const QString &line, const QString &action, bool enabled, bool returnKey,
                     const std::optional<Busy> &busy, const std::optional<Note> &note, std::function<void()> run,
                     QWidget *parent)
    : QWidget(parent)
    , m_run(std::move(run))
    , m_enabled(enabled)
    , m_returnKey(returnKey)
    , m_content(new QWidget(this))
{
    setMinimumHeight(72);
    // The content and the busy bar reach into the padding and keep that
    // room as their margins, so the main button's glow is drawn whole.
    auto *outer = new QVBoxLayout(this);
    // Outer padding of panel minus glowRoom, plus glowRoom of inner margin, keeps the visible
    // content Space::panel from the edge while leaving glowRoom of paintable room around the
    // button.
    const int padding = int(Space::panel) - glowRoom;
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->addWidget(m_content);

    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(glowRoom, glowRoom, glowRoom, glowRoom);
    row->setSpacing(int(Space::m));
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_line = new TextBlock(line, Font::body13(), Ink::secondary(), m_content);
    m_line->setMaximumLines(1);
    column->addWidget(m_line);
    if (note) {
        if (note->run) {
            auto *link = new TextButton(note->text, Font::captionText(), m_content);
            link->setAccessibleDescription(note->hint);
            // The lambda holds its own copy of the note's `run`, so the Note passed in need not
            // outlive the bar.
            connect(link, &QAbstractButton::clicked, this, [run = note->run] { run(); });
            m_note = link;
        } else {
            auto *text = new TextBlock(note->text, Font::captionText(), Ink::secondary(), m_content);
            text->setMaximumLines(1);
            m_note = text;
        }
        column->addWidget(m_note, 0, Qt::AlignLeft);
    }
    // Stretch 1 gives the text column all spare width, so the button keeps its hinted size at the
    // right.
    row->addLayout(column, 1);
    row->addSpacing(int(Space::m));
    m_main = new PillButton(action, {.prominent = true, .large = true}, m_content);
    row->addWidget(m_main);
    const auto press = [this] {
        // Checked at press time, so a click or key that arrives while busy or disabled does
        // nothing.
        if (m_enabled && !m_busy && m_run)
            m_run();
    };
    connect(m_main, &QAbstractButton::clicked, this, press);
    m_returnKeys = new KeyClaim(m_main, KeyClaim::Rank::window,
                                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, press);
    // Ctrl+Return presses whatever Return does.
    m_twin = new KeyClaim(m_main, KeyClaim::Rank::window, {QKeySequence(Qt::CTRL | Qt::Key_Return)}, press);
    // The busy bar is built here if asked for, and follow gives the key claims their first enabled
    // states.
    setBusy(busy);
}

void ActionBar::setBusy(const std::optional<Busy> &busy)
{
    // A bar is updated in place, created, or removed; with neither a bar nor a task only follow
    // runs.
    if (busy && m_busy) {
        m_busy->setTask(*busy);
    } else if (busy) {
        // It goes into the outer layout after the content, which follow hides, so the bar takes
        // the whole strip.
        m_busy = new BusyBar(*busy, this);
        m_busy->setContentsMargins(glowRoom, glowRoom, glowRoom, glowRoom);
        layout()->addWidget(m_busy);
        m_busy->show();
    } else if (m_busy) {
        // Deleting clears the QPointer, so follow sees the bar as gone.
        delete m_busy;
    }
    follow();
}

void ActionBar::setActionEnabled(bool enabled)
{
    m_enabled = enabled;
    follow();
}

BusyBar *ActionBar::busyBar() const
{
    return m_busy;
}

void ActionBar::follow()
{
    const bool busy = !m_busy.isNull();
    m_content->setVisible(!busy);
    // The button follows only `m_enabled`; while busy the whole content is hidden anyway.
    m_main->setEnabled(m_enabled);
    m_returnKeys->setEnabled(m_returnKey && m_enabled && !busy);
    // Ctrl+Return ignores `m_returnKey`: it works whenever the action can run.
    m_twin->setEnabled(m_enabled && !busy);
}

void ActionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor card = Surface::card().resolve(this);
    // The card fill at 60% of its own alpha, with a one-pixel hairline along the top.
    card.setAlphaF(card.alphaF() * 0.6f);
    painter.fillRect(rect(), card);
    painter.fillRect(QRectF(0, 0, width(), 1), Surface::hairline().resolve(this));
}

} // namespace HarbrixUI
