/*
 * Panel sizes come from the content's size hint, read after the layout is forced to recompute,
 * rounded up and raised to the 100 by 60 floor.
 */
#include "HarbrixUI/windows/HostedPanel.h"

#include <QLayout>
#include <QWidget>

#include <cmath>

namespace HarbrixUI::HostedPanel {

QSize floor()
{
    return {100, 60};
}

QSize measure(QWidget *content)
{
    content->updateGeometry();
    if (QLayout *layout = content->layout()) {
        layout->invalidate();
        layout->activate();
    }
    const QSize hint = content->sizeHint();
    // An invalid hint falls to the floor; e.g. 120.3 by 40 becomes 121 by 60.
    return fitted(hint.isValid() ? QSizeF(hint) : QSizeF());
}

QSize fitted(const QSizeF &size)
{
    const int width = int(std::ceil(size.width()));
    const int height = int(std::ceil(size.height()));
    return {std::max(width, floor().width()), std::max(height, floor().height())};
}

} // namespace HarbrixUI::HostedPanel
