#pragma once

#include "HarbrixUI/look/Appearance.h"

#include <QScrollBar>

class QAbstractScrollArea;

namespace HarbrixUI {

// The kit's scroll bar: a slim capsule thumb on a clear track, in an ink that
// follows the light or dark appearance and deepens while the pointer is on
// the bar or drags the thumb. It has no step arrows; a click on the track
// pages, as with any scroll bar.
class GlassScrollBar final : public QScrollBar
{
    Q_OBJECT

public:
    static constexpr int breadth = 10;
    static constexpr qreal thumbBreadth = 6;
    static constexpr qreal activeThumbBreadth = 8;
    static constexpr int shortestThumb = 24;

    explicit GlassScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Gives `area` glass scroll bars on both edges.
    static void install(QAbstractScrollArea *area);

    // Where the thumb lies along the bar, in the bar's coordinates.
    [[nodiscard]] QRect thumbRect() const;
    // The thumb's ink: stronger while the bar is hovered or dragged.
    [[nodiscard]] static QColor thumbColor(Appearance appearance, bool active);
    [[nodiscard]] bool active() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace HarbrixUI
