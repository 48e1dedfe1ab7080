/*
 * A settings card of four controls, each bound to a field of the model's draft AppSpec through
 * specBinding. A click or a choice writes through the binding, then follow reads all four values
 * back, so the controls always show the draft rather than their own toggled state. draftChanged
 * also runs follow. The homes array maps the picker's chip indices to Home values in both
 * directions.
 */
#include "Tarvock/windows/AppPlace.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;
using SiteAppCore::AppSpec;

namespace {

// The homes in their order, as the picker offers them.
constexpr AppSpec::Home homes[] = {AppSpec::Home::dock, AppSpec::Home::menuBar};

// The switch starts from the value the binding reads now.
SettingsSwitch *switchOf(TarvockModel *model, bool AppSpec::*key, const QString &title,
                         const std::optional<QString> &detail)
{
    return new SettingsSwitch(title, detail, model->specBinding(key).value());
}

} // namespace

AppPlace::AppPlace(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_hideTitleBar(switchOf(model, &AppSpec::hideTitleBar, Words::hideTitleBar(), Words::hideTitleBarNote()))
    , m_livesIn(new ChipPicker(Words::livesIn(), {Words::dock(), Words::menuBar()}))
    , m_blockAds(switchOf(model, &AppSpec::blockAds, Words::blockAds(), Words::blockAdsNote()))
    , m_openAtLogin(switchOf(model, &AppSpec::openAtLogin, Words::openAtLogin(), std::nullopt))
{
    auto *card = new SettingsCard(std::nullopt);
    card->addRow(m_hideTitleBar);
    card->addRow(new SettingsRow(Words::livesIn(), std::nullopt, m_livesIn));
    card->addRow(m_blockAds);
    card->addRow(m_openAtLogin);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addWithRoom(column, card, cardShadowRoom());

    // Each control writes through the binding and then shows the draft
    // again: without a draft the write changes nothing, and neither may the control.
    const std::pair<SettingsSwitch *, bool AppSpec::*> switches[] = {{m_hideTitleBar, &AppSpec::hideTitleBar},
                                                                    {m_blockAds, &AppSpec::blockAds},
                                                                    {m_openAtLogin, &AppSpec::openAtLogin}};
    // Each lambda captures its own member pointer by value, so one handler serves each switch.
    for (const auto &[row, key] : switches) {
        connect(row, &QAbstractButton::clicked, this, [this, key](bool on) {
            m_model->specBinding(key).set(on);
            follow();
        });
    }
    connect(m_livesIn, &ChipPicker::chosen, this, [this](int index) {
        // An index outside homes writes nothing, and follow still resets the picker to the draft.
        if (index >= 0 && index < int(std::size(homes)))
            m_model->specBinding(&AppSpec::livesIn).set(homes[index]);
        follow();
    });
    connect(model, &TarvockModel::draftChanged, this, &AppPlace::follow);
    follow();
}

void AppPlace::follow()
{
    m_hideTitleBar->setChecked(m_model->specBinding(&AppSpec::hideTitleBar).value());
    m_blockAds->setChecked(m_model->specBinding(&AppSpec::blockAds).value());
    m_openAtLogin->setChecked(m_model->specBinding(&AppSpec::openAtLogin).value());
    const AppSpec::Home home = m_model->specBinding(&AppSpec::livesIn).value();
    // std::find's distance is the chip index. A home missing from homes gives std::size(homes),
    // which is 2.
    m_livesIn->setSelectedIndex(int(std::find(std::begin(homes), std::end(homes), home) - std::begin(homes)));
}

} // namespace Tarvock
