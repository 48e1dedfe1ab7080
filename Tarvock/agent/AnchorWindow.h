#pragma once

#include <QRectF>
#include <QWidget>

namespace HarbrixUI {
class PillButton;
}

namespace Tarvock {

// The small floating prompt shown while a security-key request waits for
// the user: "Touch your security key" and Cancel. It stands where the made
// app asked, centred in that rectangle, or in the middle of the screen.
class AnchorWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AnchorWindow(QWidget *parent = nullptr);

    // Places the window for `anchor` (screen coordinates; empty: centred on the screen).
    void place(const QRectF &anchor);

    [[nodiscard]] HarbrixUI::PillButton *cancelButton() const { return m_cancel; }

signals:
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    HarbrixUI::PillButton *m_cancel;
};

} // namespace Tarvock
