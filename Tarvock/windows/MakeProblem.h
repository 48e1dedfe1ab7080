#pragma once

#include <QWidget>

namespace HarbrixUI {
class DangerIconLabel;
}

namespace Tarvock {

class TarvockModel;

// The warning line of the model's make problem; hidden, taking no room,
// while there is none.
class MakeProblem final : public QWidget
{
    Q_OBJECT

public:
    // Made inside its parent: it shows and hides itself with the model, and
    // shown while it has none it would open as a window of its own.
    MakeProblem(TarvockModel *model, QWidget *parent);

    [[nodiscard]] HarbrixUI::DangerIconLabel *label() const { return m_label; }

private:
    void follow();

    TarvockModel *m_model;
    HarbrixUI::DangerIconLabel *m_label;
};

} // namespace Tarvock
