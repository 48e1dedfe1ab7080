#pragma once

#include "HarbrixUI/flows/BusyBar.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class KeyClaim;
class TextBlock;

// The strip along the bottom of a flow shell's work area: a status line and
// an optional note on the left, the area's main action on the right, pressed
// by Return when asked and by Ctrl+Return always. While the area's task runs
// the whole strip is its busy bar.
class ActionBar final : public QWidget
{
    Q_OBJECT

public:
    using Busy = BusyBar::Task;

    // How far the content reaches into the bar's padding, for the glow.
    static constexpr int glowRoom = 16;

    struct Note
    {
        QString text;
        QString hint;             // read out when the note can be clicked
        std::function<void()> run; // none: plain text
    };

    ActionBar(const QString &line, const QString &action, bool enabled, bool returnKey,
              const std::optional<Busy> &busy, const std::optional<Note> &note, std::function<void()> run,
              QWidget *parent = nullptr);

    void setBusy(const std::optional<Busy> &busy);
    void setActionEnabled(bool enabled);

    [[nodiscard]] BusyBar *busyBar() const;
    [[nodiscard]] QAbstractButton *mainButton() const { return m_main; }
    [[nodiscard]] TextBlock *lineText() const { return m_line; }
    // The note as a button, or as text; none without a note.
    [[nodiscard]] QWidget *noteView() const { return m_note; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    std::function<void()> m_run;
    bool m_enabled;
    bool m_returnKey;
    QWidget *m_content;
    TextBlock *m_line;
    QWidget *m_note = nullptr;
    QAbstractButton *m_main;
    KeyClaim *m_returnKeys;
    KeyClaim *m_twin;
    QPointer<BusyBar> m_busy;
};

} // namespace HarbrixUI
