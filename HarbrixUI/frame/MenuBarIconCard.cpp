/*
 * Builds the menu-bar settings card: a switch row for showing the icon and a quit row that is
 * visible only while the switch is off. A user toggle hides or shows the quit row and re-emits
 * toggled, while setOn changes the state silently. The quit button ends the app through whatever
 * MacCalls the widget's environment carries, so tests can pass recording calls.
 */
#include "HarbrixUI/frame/MenuBarIconCard.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsSwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace HarbrixUI {

MenuBarIconCard::MenuBarIconCard(const QString &app, bool on, QWidget *parent)
    : QWidget(parent)
{
    namespace Copy = HarbrixKit::Copy;
    auto *card = new SettingsCard(std::nullopt, this);
    m_switch = new SettingsSwitch(Copy::MenuBar::showIcon(), Copy::MenuBar::showIconDetail(app), on);
    card->addRow(m_switch);
    auto *quitRow = new QWidget;
    auto *quitLine = new QHBoxLayout(quitRow);
    // The quit row takes the switch's vertical padding, top and bottom, so the two rows share
    // spacing.
    quitLine->setContentsMargins(0, int(SettingsSwitch::verticalPadding), 0, int(SettingsSwitch::verticalPadding));
    m_quit = new PillButton(Copy::Menus::quit(app), {}, quitRow);
    quitLine->addWidget(m_quit);
    quitLine->addStretch();
    card->addRow(quitRow);
    quitRow->setVisible(!on);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addWithRoom(column, card, cardShadowRoom());

    connect(m_switch, &QAbstractButton::toggled, this, [this, quitRow](bool shown) {
        quitRow->setVisible(!shown);
        emit toggled(shown);
    });
    connect(m_quit, &QAbstractButton::clicked, this, [this] { macCallsOf(this).quit(); });
}

bool MenuBarIconCard::isOn() const
{
    return m_switch->isChecked();
}

void MenuBarIconCard::setOn(bool on)
{
    // The blocker keeps toggled from firing, so the lambda never runs for setOn and the quit row's
    // visibility is set by hand below.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(on);
    m_quit->parentWidget()->setVisible(!on);
}

} // namespace HarbrixUI
