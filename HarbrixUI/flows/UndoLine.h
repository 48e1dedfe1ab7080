#pragma once

#include "HarbrixUI/motion/Binding.h"
#include "HarbrixUI/motion/ClockTimer.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QWidget;

namespace HarbrixUI {

class UndoLineView;

// An offer to take back what a flow just did.
struct UndoNote
{
    UndoNote(const QString &text, std::function<void()> undo);

    QUuid id; // new for every note: the same text again is a new offer
    QString text;
    std::function<void()> undo;

    // How long the offer stands.
    static constexpr double seconds = 6.0;

    using Slot = Binding<std::optional<UndoNote>>;

    bool operator==(const UndoNote &other) const { return id == other.id; }
};

// Shows a view's undo note as a small card at its bottom: announced, taken
// back by its Undo button or, when asked, by the standard Undo keys, and gone
// by itself UndoNote::seconds after it appeared. The card floats over the
// view, or sits in room kept free below the view's content.
class UndoLine final : public QObject
{
    Q_OBJECT

public:
    // Room kept below the content when the line reserves its height.
    static constexpr int reservedHeight = 60;

    [[nodiscard]] UndoLineView *card() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend UndoLine *undoLine(QWidget *view, UndoNote::Slot *note, bool takesCommandZ, bool reservesHeight);

    UndoLine(QWidget *view, UndoNote::Slot *note, bool takesCommandZ, bool reservesHeight);
    void follow();
    void show(const UndoNote &note);
    void takeDown();
    void place();

    QWidget *m_view;
    QPointer<UndoNote::Slot> m_note;
    bool m_commandZ;
    bool m_reserves;
    QUuid m_shown;
    ClockTimer m_clock;
    QPointer<UndoLineView> m_card;
};

UndoLine *undoLine(QWidget *view, UndoNote::Slot *note, bool takesCommandZ, bool reservesHeight);

} // namespace HarbrixUI
