#pragma once

#include "HarbrixUI/look/Shadow.h"

#include <QGraphicsEffect>
#include <QList>
#include <QMarginsF>

#include <functional>
#include <optional>

namespace HarbrixUI {

// What the kit's modifiers add around a widget, drawn in one graphics effect
// per widget: paintings behind and over it that may reach beyond its rect
// (card backgrounds, glows, focus rings, shadows), shadows cast by the
// widget's own drawing, and a fade, offset and
// scale of the whole. Each modifier object owns one part; a part attached
// later wraps the earlier ones, and a part goes when its owner goes. While
// no part changes anything (an entrance or a bump at rest) the effect is
// switched off and the widget paints as if it had none. Like
// any painting of a widget, what reaches beyond it is clipped by its parent:
// leave room around widgets whose glow or shadow should show.
class Modifiers final : public QGraphicsEffect
{
    Q_OBJECT

public:
    using Painting = std::function<void(QPainter &painter, const QRectF &rect)>;

    struct Part
    {
        Painting behind;
        Painting over;
        QMarginsF reach; // how far the paintings reach beyond the widget's rect
        std::optional<Shadow> shadow; // cast by what the widget draws
        qreal opacity = 1;
        QPointF offset;
        qreal scaleX = 1; // about the widget's centre
        qreal scaleY = 1;
    };

    // The widget's modifiers, installed as its graphics effect on first use.
    [[nodiscard]] static Modifiers *of(QWidget *widget);

    void set(const QObject *owner, const Part &part);
    void remove(const QObject *owner);

    // The combined fade, offset and scale the widget is drawn with.
    [[nodiscard]] qreal opacity() const;
    [[nodiscard]] QPointF offset() const;
    [[nodiscard]] QSizeF scale() const;

    // The widget's rect widened by what its parts paint around it.
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    explicit Modifiers(QWidget *widget);

    void compose(QPainter &painter, const QRectF &rect);
    void followParts();

    QList<std::pair<const QObject *, Part>> m_parts;
};

} // namespace HarbrixUI
