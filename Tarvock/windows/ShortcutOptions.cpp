/*
 * Builds one settings card holding the shortcut field and two switches. Each is seeded from the
 * model when made and writes back to it on the user's input. follow reads all three again whenever
 * the draft changes, and it shows the start-hidden switch only when the model says the app can
 * start hidden.
 */
#include "Tarvock/windows/ShortcutOptions.h"

#include "HarbrixUI/controls/ShortcutField.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QVBoxLayout>

namespace Tarvock {

using SiteAppCore::AppSpec;
using namespace HarbrixUI;
namespace Words = SiteAppCore::TarvockWords;

ShortcutOptions::ShortcutOptions(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *card = new SettingsCard(std::nullopt);
    m_shortcut = new ShortcutField(Words::shortcut(), model->readShortcut(), false, false);
    card->addRow(new SettingsRow(Words::shortcut(), Words::shortcutNote(), m_shortcut));
    m_onTop = new SettingsSwitch(Words::alwaysOnTop(), Words::alwaysOnTopNote(),
                                 model->specBinding(&AppSpec::alwaysOnTop).value());
    card->addRow(m_onTop);
    m_hidden = new SettingsSwitch(Words::startHidden(), Words::startHiddenNote(),
                                  model->specBinding(&AppSpec::startHidden).value());
    card->addRow(m_hidden);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addWithRoom(column, card, cardShadowRoom());

    // Each edit of the field is written at once through writeShortcut.
    connect(m_shortcut, &ShortcutField::changed, model, &TarvockModel::writeShortcut);
    // clicked comes only from the user, not from setChecked in follow, so following the model
    // never writes back to it.
    connect(m_onTop, &QAbstractButton::clicked, model,
            [model](bool on) { model->specBinding(&AppSpec::alwaysOnTop).set(on); });
    connect(m_hidden, &QAbstractButton::clicked, model,
            [model](bool on) { model->specBinding(&AppSpec::startHidden).set(on); });
    // A new or changed draft can change every value here, so the whole card follows it.
    connect(model, &TarvockModel::draftChanged, this, &ShortcutOptions::follow);
    // Called once here so that the start-hidden switch's visibility matches the model from the
    // start.
    follow();
}

void ShortcutOptions::follow()
{
    m_shortcut->setShortcut(m_model->readShortcut());
    m_onTop->setChecked(m_model->specBinding(&AppSpec::alwaysOnTop).value());
    m_hidden->setChecked(m_model->specBinding(&AppSpec::startHidden).value());
    // The switch is still set while hidden, so it is right if it shows again.
    m_hidden->setVisible(m_model->canStartHidden());
}

} // namespace Tarvock
