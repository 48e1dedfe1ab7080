/*
 * Builds the Window tab's card: a size picker, width and height steppers that show only for a
 * custom size, a set of yes-or-no switches each bound to a bool member of AppSpec, the passkey
 * switch, and a note below the card. Every control writes to the model on input. follow reads
 * everything again on a draft or editing change. m_switches pairs each member pointer with its
 * row, which lets follow refresh the rows and switchFor find one.
 */
#include "Tarvock/windows/WindowOptions.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/PasskeySwitch.h"

#include <QVBoxLayout>

namespace Tarvock {

using SiteAppCore::AppSpec;
using namespace HarbrixUI;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// The lowest and highest value handed to a size stepper.
struct Limits
{
    int lower;
    int upper;
};

constexpr Limits widthLimits{360, 4000};
constexpr Limits heightLimits{240, 3000};
constexpr int sizeStep = 10;

// One switch row: its title, an optional note, and the AppSpec member it reads and writes.
struct SwitchLine
{
    QString title;
    std::optional<QString> detail;
    bool AppSpec::*key;
};

} // namespace

WindowOptions::WindowOptions(TarvockModel *model, bool passkeysReady, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *card = new SettingsCard(std::nullopt);
    // The chips are labelled in the order of allWindowSizes, so a chip index is an index into that
    // list, both in chosen and in follow.
    m_size = new ChipPicker(Words::windowSize(), labels(allWindowSizes()));
    card->addRow(new SettingsRow(Words::windowSize(), std::nullopt, m_size));

    // Makes a stepper seeded from the model's number for key. Each change of value is written
    // straight to the model.
    const auto stepper = [model](const QString &title, double AppSpec::*key, Limits limits) {
        auto *made = new GlassStepper(title, model->readSpecNumber(key), limits.lower, limits.upper, sizeStep, true);
        connect(made, &GlassStepper::valueChanged, model, [model, key](int value) { model->writeSpecNumber(key, value); });
        return made;
    };
    m_width = stepper(Words::width(), &AppSpec::width, widthLimits);
    m_height = stepper(Words::height(), &AppSpec::height, heightLimits);
    m_widthRow = new SettingsRow(Words::width(), std::nullopt, m_width);
    m_heightRow = new SettingsRow(Words::height(), std::nullopt, m_height);
    card->addRow(m_widthRow);
    card->addRow(m_heightRow);

    // The rows appear in this order. fillPasswords is added after the passkey switch, so it comes
    // last.
    const SwitchLine lines[] = {
        {Words::hideTitleBar(), Words::hideTitleBarNote(), &AppSpec::hideTitleBar},
        {Words::navigationButtons(), std::nullopt, &AppSpec::navigationButtons},
        {Words::showUnreadCount(), Words::showUnreadCountNote(), &AppSpec::showUnreadCount},
        {Words::rememberLastPage(), Words::rememberLastPageNote(), &AppSpec::rememberLastPage},
        {Words::privateMode(), Words::privateModeNote(), &AppSpec::privateMode},
    };
    // Recording each row in m_switches is what lets follow refresh it and switchFor return it.
    const auto addSwitch = [this, model, card](const SwitchLine &line) {
        auto *row = new SettingsSwitch(line.title, line.detail, model->specBinding(line.key).value());
        connect(row, &QAbstractButton::clicked, model, [model, key = line.key](bool on) { model->specBinding(key).set(on); });
        card->addRow(row);
        m_switches.append({line.key, row});
    };
    for (const SwitchLine &line : lines)
        addSwitch(line);

    // The passkey switch reads both offerPasskeys and privateMode as well as the computer's
    // readiness. It is kept apart from m_switches, so switchFor gives nullptr for offerPasskeys.
    m_passkeys = new PasskeySwitch(model->specBinding(&AppSpec::offerPasskeys).value(),
                                   model->specBinding(&AppSpec::privateMode).value(), passkeysReady);
    connect(m_passkeys, &PasskeySwitch::turned, model,
            [model](bool on) { model->specBinding(&AppSpec::offerPasskeys).set(on); });
    card->addRow(m_passkeys);
    addSwitch({Words::fillPasswords(), Words::fillPasswordsNote(), &AppSpec::fillPasswords});

    m_note = new TextBlock(Words::windowChangesNote(), Font::body13(), Ink::secondary());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::l));
    addWithRoom(column, card, cardShadowRoom());
    column->addWidget(m_note);

    connect(m_size, &ChipPicker::chosen, model,
            [model](int index) { model->writeWindowSize(allWindowSizes().value(index, WindowSize::custom)); });
    connect(model, &TarvockModel::draftChanged, this, &WindowOptions::follow);
    connect(model, &TarvockModel::editingChanged, this, &WindowOptions::follow);
    follow();
}

SettingsSwitch *WindowOptions::switchFor(bool AppSpec::*key) const
{
    // A linear search by member pointer over the few rows added in the constructor.
    for (const auto &[held, row] : m_switches) {
        if (held == key)
            return row;
    }
    // A key with no row here, such as alwaysOnTop or offerPasskeys, gives nullptr.
    return nullptr;
}

void WindowOptions::follow()
{
    const WindowSize size = m_model->readWindowSize();
    m_size->setSelectedIndex(int(allWindowSizes().indexOf(size)));
    // The steppers below are set even while their rows are hidden, so they are right once custom
    // is chosen.
    m_widthRow->setVisible(size == WindowSize::custom);
    m_heightRow->setVisible(size == WindowSize::custom);
    m_width->setValue(m_model->readSpecNumber(&AppSpec::width));
    m_height->setValue(m_model->readSpecNumber(&AppSpec::height));
    // std::as_const keeps the range-for from detaching the shared QList.
    for (const auto &[key, row] : std::as_const(m_switches))
        row->setChecked(m_model->specBinding(key).value());
    m_passkeys->setState(m_model->specBinding(&AppSpec::offerPasskeys).value(),
                         m_model->specBinding(&AppSpec::privateMode).value());
    // The note shows only while the model's editing value is set.
    m_note->setVisible(m_model->editing().has_value());
}

} // namespace Tarvock
