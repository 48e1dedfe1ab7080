/*
 * Drives an undo card from a binding that holds at most one UndoNote. follow() reacts to each
 * change: it shows a card for a note with a new id and takes the card down when the note is
 * cleared. Both the timer and the card's undo clear the binding only while it still holds their
 * own note. The event filter on the view places the card again on every resize.
 */
#include "HarbrixUI/flows/UndoLine.h"

#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/flows/UndoLineView.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Tokens.h"

#include <QWidget>

namespace HarbrixUI {

UndoNote::UndoNote(const QString &text, std::function<void()> undo)
    : id(QUuid::createUuid())
    , text(text)
    , undo(std::move(undo))
{}

UndoLine::UndoLine(QWidget *view, UndoNote::Slot *note, bool takesCommandZ, bool reservesHeight)
    : QObject(view)
    , m_view(view)
    , m_note(note)
    , m_commandZ(takesCommandZ)
    , m_reserves(reservesHeight)
{
    // Grows the view's bottom margin by 60 so the band the card sits in never overlaps the
    // laid-out content.
    if (m_reserves) {
        QMargins margins = view->contentsMargins();
        margins.setBottom(margins.bottom() + reservedHeight);
        view->setContentsMargins(margins);
    }
    connect(note, &BindingSignals::changed, this, &UndoLine::follow);
    connect(&m_clock, &ClockTimer::timeout, this, [this] {
        // The id check keeps an expiring timer from clearing a newer note that was set in the
        // meantime.
        if (m_note && m_note->value() && m_note->value()->id == m_shown)
            m_note->set(std::nullopt);
    });
    view->installEventFilter(this);
    follow();
}

UndoLineView *UndoLine::card() const
{
    return m_card;
}

void UndoLine::follow()
{
    const std::optional<UndoNote> &note = m_note->value();
    if (!note)
        takeDown();
    else if (note->id != m_shown)
        show(*note);
}

void UndoLine::show(const UndoNote &note)
{
    takeDown();
    m_shown = note.id;
    // Captures the id and action by value, so the closure still works after the note leaves the
    // binding. It clears the binding only if it still holds this note, then runs the action.
    const std::function<void()> undo = [this, id = note.id, action = note.undo] {
        if (m_note && m_note->value() && m_note->value()->id == id)
            m_note->set(std::nullopt);
        if (action)
            action();
    };
    m_card = new UndoLineView(note.text, undo, m_view);
    // With Command-Z taken, the platform's Undo shortcuts run the same closure as the button.
    if (m_commandZ)
        new KeyClaim(m_card, KeyClaim::Rank::offer, QKeySequence::keyBindings(QKeySequence::Undo), undo);
    place();
    m_card->show();
    m_card->raise();
    // The note is spoken only while the view is on screen.
    if (!isOffscreen(m_view))
        Announce::say(note.text);
    m_clock.start(UndoNote::seconds);
}

void UndoLine::takeDown()
{
    m_shown = QUuid();
    m_clock.stop();
    if (!m_card)
        return;
    // Not at once: its own button may be what took it down.
    UndoLineView *card = m_card;
    m_card.clear();
    card->hide();
    card->deleteLater();
}

void UndoLine::place()
{
    if (!m_card)
        return;
    const int margin = int(Space::l);
    const int width = std::min(UndoLineView::maximumWidth, m_view->width() - 2 * margin);
    const int height = m_card->heightForWidth(width);
    const int x = (m_view->width() - width) / 2;
    // With reserved room the card is centred in the 60-point band, so a 44-high card sits at view
    // height minus 60 plus 8. Otherwise its bottom edge is one l-space margin above the view's
    // bottom.
    const int y = m_reserves ? m_view->height() - reservedHeight + (reservedHeight - height) / 2
                             : m_view->height() - margin - height;
    m_card->setGeometry(x, y, width, height);
}

bool UndoLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

UndoLine *undoLine(QWidget *view, UndoNote::Slot *note, bool takesCommandZ, bool reservesHeight)
{
    return new UndoLine(view, note, takesCommandZ, reservesHeight);
}

} // namespace HarbrixUI
