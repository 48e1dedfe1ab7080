#include "Tarvock/windows/PasskeySwitch.h"

#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "Platform/LaunchAgent.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/agent/PasskeyAgent.h"

#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;

PasskeySwitch::PasskeySwitch(const std::optional<bool> &offer, bool isPrivate, bool ready, QWidget *parent)
    : QWidget(parent)
    , m_row(new HarbrixUI::SettingsSwitch(Words::usePasskeys(), detail(isPrivate, ready), false))
    , m_ready(ready)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The row reaches into the glow room its card leaves beside this one, so
    // the switch's glow at its trailing edge is not cut.
    const int room = int(HarbrixUI::SettingsCard::glowRoom);
    HarbrixUI::addWithRoom(column, m_row, QMargins(room, 0, room, 0));
    connect(m_row, &QAbstractButton::clicked, this, &PasskeySwitch::turned);
    setState(offer, isPrivate);
}

void PasskeySwitch::setState(const std::optional<bool> &offer, bool isPrivate)
{
    const bool canUse = usable(isPrivate, m_ready);
    m_row->rowTitle()->setDetail(detail(isPrivate, m_ready));
    m_row->setChecked(canUse && offer.value_or(true));
    m_row->setEnabled(canUse);
}

QString PasskeySwitch::detail(bool isPrivate, bool ready)
{
    if (isPrivate)
        return Words::passkeysPrivate();
    return ready ? Words::usePasskeysNote() : Words::passkeysUnavailable();
}

bool passkeysReady()
{
    // This platform has no query for a device set up for passkeys, as the
    // systems before it had none; readiness rests on the other two tests.
    return PasskeyAgent::hasBrowserPasskeyEntitlement()
        && PasskeyAgent::launchAgent().status() == Platform::LaunchAgent::Status::enabled;
}

} // namespace Tarvock
