#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace HarbrixUI {

// Tells whether a widget's window can be seen: shown, not minimised and
// exposed on screen. Each change is reported once, on the next turn of the
// event loop; leaving or closing the window reports false.
class OnScreen final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] bool last() const { return m_last; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend OnScreen *onScreenChange(QWidget *view, std::function<void(bool)> changed);

    OnScreen(QWidget *view, std::function<void(bool)> changed);
    void watch();
    void watchHandle();
    void report();

    QWidget *m_view;
    std::function<void(bool)> m_changed;
    QPointer<QWidget> m_window;
    QPointer<QObject> m_handle;
    bool m_last = false;
};

// Calls `changed` with whether `view`'s window is on screen, each time that
// changes; the view keeps the returned watcher.
OnScreen *onScreenChange(QWidget *view, std::function<void(bool)> changed);

} // namespace HarbrixUI
