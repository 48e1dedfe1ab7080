#pragma once

#include <QSize>

class QWidget;

// Sizing for floating panels: the size their content asks for, never less
// than the floor.
namespace HarbrixUI::HostedPanel {

// The smallest panel, 100 by 60 points.
[[nodiscard]] QSize floor();

// The size `content` fits in after its layout settles, rounded up to whole
// points, at least floor().
[[nodiscard]] QSize measure(QWidget *content);

// A fitting size rounded up to whole points, at least floor().
[[nodiscard]] QSize fitted(const QSizeF &size);

} // namespace HarbrixUI::HostedPanel
