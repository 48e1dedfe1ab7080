#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace HarbrixKit {

// Rectangle arithmetic for picking an area of the screen by dragging.
namespace ScreenArea {

[[nodiscard]] QRectF rect(QPointF a, QPointF b);
[[nodiscard]] QRectF flipped(const QRectF &rect, double screenHeight);
[[nodiscard]] std::optional<QRectF> clipped(const QRectF &rect, const QList<QRectF> &screens);
[[nodiscard]] bool isBigEnough(const QRectF &rect);
[[nodiscard]] QString sizeLabel(const QRectF &rect);

} // namespace ScreenArea
} // namespace HarbrixKit
