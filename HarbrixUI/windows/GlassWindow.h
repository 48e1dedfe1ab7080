#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace HarbrixUI {

// Whether a window may close: asks its owner's closure when one is set.
struct CloseGate
{
    std::function<bool()> ask;

    [[nodiscard]] bool allows() const { return !ask || ask(); }
};

// The window of a GlassWindow. The user's closes pass its gate (the title
// bar, Escape, Ctrl+W, the desktop's close); closeUngated() is the owner's
// own close, which the gate does not stop: the owner has asked the user
// itself. With closesOnEscape, Escape without Shift, Control, Alt or Meta
// closes it. Dragging its background moves it.
class EscapeWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit EscapeWindow(CloseGate *gate, QWidget *parent = nullptr);

    bool closesOnEscape = false;

    // Closes without asking the gate.
    void closeUngated();

signals:
    // The window is closing: its close was allowed.
    void closing();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    CloseGate *m_gate;
    bool m_ungated = false;
};

// Shows content in a window of the kit's look and keeps the window as tall
// as its content (unless it is resizable), lets a closure veto closing, and
// tells its owner once the window has closed. The window is made on the
// first show and kept: a later show builds new content in it, where it was.
class GlassWindow final : public QObject
{
    Q_OBJECT

public:
    // Makes the content for the window it is given.
    using MakeContent = std::function<QWidget *(QWidget *window)>;

    GlassWindow(bool resizable, bool closesOnEscape, QObject *parent = nullptr);
    ~GlassWindow() override;

    // Shows the window, making it and its content when needed. An empty
    // `onClose` or `shouldClose` keeps the one given before.
    void show(const QString &title, QSize size, std::function<void()> onClose, std::function<bool()> shouldClose,
              const MakeContent &content);

    [[nodiscard]] EscapeWindow *window() const { return m_window; }
    [[nodiscard]] bool isVisible() const;
    [[nodiscard]] bool isHosted() const { return m_hosted; }
    [[nodiscard]] QWidget *content() const { return m_content; }

    // Closes the window without asking the close gate, which stands only
    // between the user and a close.
    void close();

    // Fits the window to a content `height`; called as the content's
    // height changes.
    void fitHeight(qreal height);

    // Where a window whose client area is `frame` goes for a content
    // `height`: as tall as the content, rounded up and no taller than the
    // visible area, its top edge kept, inside the visible area. None when
    // the height is within half a point of the frame's.
    [[nodiscard]] static std::optional<QRectF> fitted(const QRectF &frame, qreal height,
                                                      const std::optional<QRectF> &visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void make(QSize size);
    void closed();
    void measureContent();

    bool m_resizable;
    bool m_closesOnEscape;
    bool m_hosted = false;
    bool m_measureQueued = false;
    std::function<void()> m_onClose;
    CloseGate m_gate;
    QPointer<EscapeWindow> m_window;
    QPointer<QWidget> m_content;
};

} // namespace HarbrixUI
