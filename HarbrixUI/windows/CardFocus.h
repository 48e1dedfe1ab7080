#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace HarbrixUI {

// Hands the keys to a card while it is up. Made with the card, it notes
// where the focus is in the window then; shown, the card's default button
// takes the focus; answered or hidden, the focus goes back where it was,
// unless the person has put it somewhere else meanwhile.
class CardFocus final : public QObject
{
    Q_OBJECT

public:
    // Lives as long as `card`.
    CardFocus(QWidget *card, QWidget *button);

    // The card is answered, though it may still be fading out.
    void giveBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QWidget *card() const;

    QWidget *m_button;
    QPointer<QWidget> m_before;
    bool m_given = false;
};

} // namespace HarbrixUI
