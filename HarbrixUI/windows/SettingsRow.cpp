#include "HarbrixUI/windows/SettingsRow.h"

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
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

} // namespace HarbrixUI
