#pragma once

#include <QObject>

class QAbstractButton;
class QAction;
class QMenu;

namespace HarbrixUI {

// Opens a button's menu the same way from the pointer and from the keyboard.
// A menu opened from the keyboard starts with an item highlighted, so the
// arrows and Return act in it at once; one opened by a click starts with
// none, and the pointer picks. Return and Enter on the button open its menu
// as Space does. The opener belongs to its button.
class MenuOpener final : public QObject
{
    Q_OBJECT

public:
    explicit MenuOpener(QAbstractButton *button);

    // Shows `menu` below the button; from the keyboard `start` is
    // highlighted, or else the first item that can be chosen.
    void popUp(QMenu *menu, QAction *start = nullptr) const;

    // Shows `menu` at `at`, highlighting as above when `fromKeyboard`.
    static void popUp(QMenu *menu, const QPoint &at, bool fromKeyboard, QAction *start = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_button;
    bool m_fromKeyboard = false;
};

} // namespace HarbrixUI
