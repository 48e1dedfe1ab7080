#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace HarbrixUI {

// Keeps a window, with the frame the desktop draws around it, inside the free
// area of its screen: when it shows, once the desktop has framed it, and each
// time its size changes, so a window that grows with its content moves up or
// left as far as it must.
class KeepOnScreen final : public QObject
{
    Q_OBJECT

public:
    // Where a window whose content stands at `content`, inside a frame of
    // `frame`, goes to stand wholly in `room`: moved as little as that takes.
    // A window larger than the room keeps its top left corner in it.
    [[nodiscard]] static QRect placed(const QRect &content, const QMargins &frame, const QRect &room);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend KeepOnScreen *keepOnScreen(QWidget *window);

    explicit KeepOnScreen(QWidget *window);
    void watchHandle();
    void place();

    QWidget *m_window;
    QPointer<QObject> m_handle;
    bool m_framed = false; // placed with the frame since it last showed
};

// Keeps `window` on its screen from now on; the window keeps the returned
// keeper.
KeepOnScreen *keepOnScreen(QWidget *window);

} // namespace HarbrixUI
