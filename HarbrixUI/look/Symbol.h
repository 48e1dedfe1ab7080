#pragma once

#include <QPainterPath>
#include <QString>

class QColor;
class QPainter;

// The kit's symbols, drawn by the kit and named like the platform's symbol
// names ("exclamationmark.triangle.fill").
namespace HarbrixUI::Symbol {

[[nodiscard]] bool exists(const QString &name);

// The symbol's outline fitted into `box`, keeping its proportions, centred;
// empty for an unknown name.
[[nodiscard]] QPainterPath path(const QString &name, const QRectF &box);

void paint(QPainter &painter, const QString &name, const QRectF &box, const QColor &color);

} // namespace HarbrixUI::Symbol
