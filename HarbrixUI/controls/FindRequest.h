#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

// The Find command's request to search: the standard menus post it with the
// window the command was given for, and the find field in that window takes
// the focus.
class FindRequest final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] static FindRequest &shared();

    // Asks the find field of `window` for the focus; none asks no field.
    static void post(QWidget *window);

signals:
    void requested(QWidget *window);

private:
    FindRequest() = default;
};

} // namespace HarbrixUI
