#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

// Menus and menu bars are drawn by the desktop's style from their palette,
// which knows nothing of the kit's appearance: this gives one the kit's inks
// and surfaces for its appearance and follows when that changes, so a menu
// of a dark window is dark. The menu keeps the returned object.
class MenuPalette final : public QObject
{
    Q_OBJECT

public:
    static MenuPalette *follow(QWidget *menu);
    // Menus that Qt makes for `owner` as they are needed (the edit menu of a
    // text field) follow too. Call it once for each owner.
    static void followMenusOf(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuPalette(QWidget *menu);
    void apply();

    QWidget *m_menu;
};

} // namespace HarbrixUI
