#pragma once

#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>
#include <QPointer>

#include <optional>

namespace HarbrixUI {

class SymbolButton;
class Transition;

// Records one keyboard shortcut: a small capsule that shows the shortcut,
// starts recording when clicked and takes the next key press as the new
// one. It keeps no shortcut of its own: it reports each change through
// changed() and shows what its owner sets. While it records, the global hot
// keys are held off, so a bound combination reaches the field; whatever ends
// the recording (a key, a click elsewhere, another field starting, the
// window or the application losing focus, hiding or deleting the field)
// gives them back. At most one field records at a time.
class ShortcutField final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal fieldWidth = 128;
    static constexpr qreal fieldHeight = 26;
    static constexpr qreal padding = 10;
    static constexpr qreal spacing = 4;
    static constexpr qreal clearSide = 12;
    // The hold taken on the global hot keys while recording.
    static inline const QString hotKeyHold = QStringLiteral("recording");

    // `title` names the field for assistive technologies; it is not drawn.
    // `clashes` draws the shortcut in the danger colour; `allowAny` accepts
    // keys without Control, Alt or Super.
    ShortcutField(const QString &title, const std::optional<HarbrixKit::Shortcut> &shortcut, bool clashes,
                  bool allowAny, QWidget *parent = nullptr);
    ~ShortcutField() override;

    [[nodiscard]] std::optional<HarbrixKit::Shortcut> shortcut() const { return m_shortcut; }
    void setShortcut(const std::optional<HarbrixKit::Shortcut> &shortcut);
    [[nodiscard]] bool clashes() const { return m_clashes; }
    void setClashes(bool clashes);

    [[nodiscard]] bool isRecording() const { return m_recording; }
    // The last key of this recording was refused for want of a modifier.
    [[nodiscard]] bool isRefused() const { return m_refused; }
    // The field recording now, if any.
    [[nodiscard]] static ShortcutField *recordingField();

    void startRecording();
    void stopRecording();
    void toggle();
    // Reports that the user cleared the shortcut; recording is untouched.
    void clear();

    // The text the label shows now.
    [[nodiscard]] QString labelText() const;
    [[nodiscard]] SymbolButton *clearButton() const { return m_clear; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    [[nodiscard]] QString accessibleLabel() const override { return m_title; }
    [[nodiscard]] QString accessibleValue() const override;
    [[nodiscard]] QString accessibleHint() const override;
    [[nodiscard]] QStringList accessibleExtraActions() const override;
    void accessibleExtraAction(const QString &name) override;
    [[nodiscard]] bool hidesAccessibleChildren() const override { return true; }

signals:
    // The recorded shortcut, or none when the user cleared it.
    void changed(const std::optional<HarbrixKit::Shortcut> &shortcut);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Handles an event the application sends while recording; true when the
    // event is swallowed.
    bool monitor(QObject *receiver, QEvent *event);
    void handleKey(const QKeyEvent &key);
    [[nodiscard]] bool showsRecordingLabel() const;
    void updateClearButton();

    QString m_title;
    std::optional<HarbrixKit::Shortcut> m_shortcut;
    QString m_shortcutText; // the shortcut as the keyboard layout shows it
    bool m_clashes;
    bool m_allowAny;
    bool m_recording = false;
    bool m_refused = false;
    bool m_hover = false;
    bool m_monitoring = false;
    QPointer<QWidget> m_keyWindow; // the active window when recording started
    QMetaObject::Connection m_appState;
    SymbolButton *m_clear;
    Transition *m_look; // 0 idle, 1 recording
};

// Draws shortcut fields below `widget` with the recording label while they
// keep their idle capsule, as a preview. False unless set.
[[nodiscard]] bool showsShortcutRecording(const QWidget *widget);
void setShowsShortcutRecording(QWidget *widget, bool shows);

} // namespace HarbrixUI
