#include "HarbrixUI/windows/SettingsRow.h"

#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"

#include <QHBoxLayout>

namespace HarbrixUI {

SettingsRow::SettingsRow(const std::optional<QString> &title, const std::optional<QString> &detail,
                         QWidget *trailing, QWidget *parent)
    : QWidget(parent)
    , m_title(new RowTitle(title, detail, this))
    , m_trailing(trailing)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(verticalPadding), 0, int(verticalPadding));
    row->setSpacing(int(spacing));
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (!trailing)
        return;
    // A plain widget holding a few controls reaches into the spacing and the
    // padding around it, so their rings and glows at its edges are not cut;
    // a control keeps its own rect.
    if (trailing->metaObject() == &QWidget::staticMetaObject) {
        const QMargins room{int(spacing), int(verticalPadding), int(spacing), int(verticalPadding)};
        addWithRoom(row, trailing, room);
        row->setAlignment(trailing, Qt::AlignVCenter);
    } else {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

} // namespace HarbrixUI
