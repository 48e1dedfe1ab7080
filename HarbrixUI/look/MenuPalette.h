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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MenuPalette(QWidget *menu);
    void apply();

    QWidget *m_menu;
};

} // namespace HarbrixUI
