#include "Tarvock/windows/ClaimSwitch.h"

#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "SiteAppCore/links/ClaimStatus.h"
#include "SiteAppCore/record/AppSpec.h"
#include "Tarvock/model/TarvockModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tarvock {

using SiteAppCore::AppSpec;
using SiteAppCore::ClaimStatus;

ClaimSwitch::ClaimSwitch(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (auto changed : {&TarvockModel::draftChanged, &TarvockModel::appsChanged, &TarvockModel::editingChanged,
                         &TarvockModel::veerwinChanged})
        connect(model, changed, this, &ClaimSwitch::follow);
    follow();
}

void ClaimSwitch::follow()
{
    const std::optional<ClaimStatus> status = m_model->claimStatus();
    if (!status || status->kind == ClaimStatus::Kind::nothingToClaim) {
        setVisible(false);
        return;
    }
    const Shown shown{m_model->claimTitle(), m_model->claimNote(*status), m_model->claimAction(*status)};
    if (shown != m_shown)
        build(shown);
    const bool on = m_model->specBinding(&AppSpec::claimLinks).value();
    m_switch->setChecked(on);
    // An app that holds the claim can always give it up.
    m_switch->setEnabled(on || !status->blocksOn());
    setVisible(true);
}

void ClaimSwitch::build(const Shown &shown)
{
    delete m_row;
    m_shown = shown;

    auto *trailing = new QWidget;
    auto *controls = new QHBoxLayout(trailing);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(int(HarbrixUI::Space::m));
    m_action = nullptr;
    if (shown.action) {
        auto *button = new HarbrixUI::PillButton(shown.action->first);
        connect(button, &QAbstractButton::clicked, this,
                [this, action = *shown.action] { m_model->openForForm(action.second, action.first); });
        controls->addWidget(button, 0, Qt::AlignVCenter);
        m_action = button;
    }
    m_switch = new HarbrixUI::GlowSwitch(shown.title);
    m_switch->setLabelsHidden(true);
    connect(m_switch, &QAbstractButton::clicked, m_model,
            [model = m_model](bool on) { model->specBinding(&AppSpec::claimLinks).set(on); });
    controls->addWidget(m_switch, 0, Qt::AlignVCenter);

    m_row = new HarbrixUI::SettingsRow(shown.title, shown.note, trailing);
    // The row reaches into the glow room its card leaves beside this one, so
    // the switch's ring and glow at its trailing edge are not cut.
    const int room = int(HarbrixUI::SettingsCard::glowRoom);
    HarbrixUI::addWithRoom(static_cast<QBoxLayout *>(layout()), m_row, QMargins(room, 0, room, 0));
    orderTabs();
}

void ClaimSwitch::orderTabs()
{
    // A row made again comes last for Tab, after the window's other
    // controls: its controls go back after the control before the row. Qt
    // moves nothing to or from a widget that takes no focus.
    QWidget *before = previousInFocusChain();
    while (before != this && (before->focusPolicy() == Qt::NoFocus || isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (m_action) {
        QWidget::setTabOrder(before, m_action);
        before = m_action;
    }
    QWidget::setTabOrder(before, m_switch);
}

} // namespace Tarvock
