/*
 * Assembles settings content on a Backdrop: a fixed-height header holding the app icon, the name
 * and a ChipPicker of tabs, then a TabScroll with the selected tab's content. The picker's
 * selectedIndexChanged drives setSelectedIndex, which rebuilds the content through the MakeContent
 * callback and re-emits the index. The shell marks itself as settings glass at the start of the
 * constructor, before the first content is built.
 */
#include "HarbrixUI/windows/SettingsShell.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/AppIcon.h"
#include "HarbrixUI/windows/SettingsGlass.h"
#include "HarbrixUI/windows/TabScroll.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace HarbrixUI {

SettingsShell::SettingsShell(const QString &name, const QStringList &tabs, int selected, MakeContent content,
                             qreal width, QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_selected(selected)
    , m_name(new TextBlock(name, Font::headline15(), Ink::primary()))
    , m_picker(new ChipPicker(name, tabs))
    , m_scroll(new TabScroll)
{
    AccessibleControl::installAccessibility();
    setSettingsGlass(this, true);
    // The width is rounded to whole pixels, so 519.6 gives 520.
    setFixedWidth(int(std::round(width)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new Backdrop(this);
    outer->addWidget(backdrop);

    auto *column = new QVBoxLayout(backdrop);
    // An 8-point top margin and an edge (18) bottom margin frame the column; the stretch added
    // last keeps header and scroll at the top.
    column->setContentsMargins(0, 8, 0, int(edge));
    column->setSpacing(0);

    auto *header = new QWidget(backdrop);
    header->setFixedHeight(int(headerHeight));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(int(headerLeading), 0, int(edge), 0);
    row->setSpacing(8);
    row->addWidget(new AppIcon(int(SettingsShell::iconSide), header));
    // The name gives way before the chips do.
    m_name->setParent(header);
    m_name->setMaximumLines(1);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    // At least 12 points and the spacing a layout leaves out beside a spacer.
    row->addSpacerItem(new QSpacerItem(12 + 8, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    m_picker->setParent(header);
    m_picker->setSelectedIndex(selected);
    row->addWidget(m_picker);
    column->addWidget(header);
    column->addSpacing(16);

    auto *area = new QHBoxLayout;
    area->setContentsMargins(int(edge), 0, int(edge), 0);
    m_scroll->setParent(backdrop);
    area->addWidget(m_scroll);
    column->addLayout(area);
    column->addStretch();

    connect(m_picker, &ChipPicker::selectedIndexChanged, this, &SettingsShell::setSelectedIndex);
    // Without a callback the first tab is left empty.
    if (m_content)
        m_scroll->setContent(m_content(selected));
}

void SettingsShell::setSelectedIndex(int index)
{
    // m_selected is stored before the picker is updated, so if the picker signals back during that
    // update, the nested call returns here instead of rebuilding again.
    if (index == m_selected)
        return;
    m_selected = index;
    m_picker->setSelectedIndex(index);
    // Each tab builds its content anew; nothing carries over.
    m_scroll->setContent(m_content ? m_content(index) : nullptr);
    emit selectedIndexChanged(index);
}

} // namespace HarbrixUI
