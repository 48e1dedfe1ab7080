#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

namespace HarbrixUI {

// The kit's card behind a widget: a translucent rounded rectangle with a soft
// shadow and a rim that runs from a highlight at the top to the card stroke at
// the bottom. It adds no padding; pad the content first. Applying it again to
// the same widget changes the radius.
class Card final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] qreal radius() const { return m_radius; }

private:
    friend Card *card(QWidget *content, qreal radius);

    Card(QWidget *content, qreal radius);
    void apply();

    QWidget *m_content;
    qreal m_radius;
};

Card *card(QWidget *content, qreal radius);

// How far a card's shadow reaches beyond the card, in whole points: the room
// to leave around it (see RoomItem) so the shadow is not cut off.
[[nodiscard]] QMargins cardShadowRoom();

} // namespace HarbrixUI
