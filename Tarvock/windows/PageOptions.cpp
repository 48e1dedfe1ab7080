/*
 * Builds the Page tab from a settings card with a zoom stepper, agent chips and a custom agent
 * field, followed by two code fields and a note. Each control writes straight into the draft
 * through the model. follow(), run once at construction and on each draftChanged, reads the draft
 * back into all of them. The custom agent field sits in its own padded row, which follow() shows
 * only while the chosen agent is custom.
 */
#include "Tarvock/windows/PageOptions.h"

#include "HarbrixUI/controls/ChipPicker.h"
#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/GlassStepper.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/CodeField.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Tarvock {

using SiteAppCore::AppSpec;
using namespace HarbrixUI;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// Zoom runs from 50 to 200 percent in steps of 10, which gives the stepper 16 values.
constexpr int zoomLower = 50;
constexpr int zoomUpper = 200;
constexpr int zoomStep = 10;

} // namespace

PageOptions::PageOptions(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *card = new SettingsCard(std::nullopt);
    // The formatter adds a percent sign to each value, so 120 reads as "120%".
    m_zoom = new GlassStepper(Words::zoom(), model->readZoomPercent(), zoomLower, zoomUpper, zoomStep, false,
                              [](int percent) { return QString::number(percent) + u'%'; });
    card->addRow(new SettingsRow(Words::zoom(), std::nullopt, m_zoom));
    m_agent = new ChipPicker(Words::showsUpAs(), labels(allAgents()));
    card->addRow(new SettingsRow(Words::showsUpAs(), Words::showsUpAsNote(), m_agent));
    m_agentField = new GlassField(Words::userAgentHint());
    // In a row of its own, padded as the card's other rows.
    m_agentRow = new QWidget;
    auto *agentLine = new QVBoxLayout(m_agentRow);
    const int padding = int(SettingsRow::verticalPadding);
    agentLine->setContentsMargins(0, padding, 0, padding);
    agentLine->addWidget(m_agentField);
    card->addRow(m_agentRow);

    m_css = new CodeField(Words::yourCSS(), Words::yourCSSNote());
    m_script = new CodeField(Words::yourScript(), Words::yourScriptNote());
    m_note = new TextBlock(Words::customCodeNote(), Font::body13(), Ink::secondary());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::l));
    addWithRoom(column, card, cardShadowRoom());
    column->addWidget(m_css);
    column->addWidget(m_script);
    column->addWidget(m_note);

    connect(m_zoom, &GlassStepper::valueChanged, model, &TarvockModel::writeZoomPercent);
    connect(m_agent, &ChipPicker::chosen, model,
            [model](int index) { model->writeAgent(allAgents().value(index, Agent::custom)); });
    connect(m_agentField, &GlassField::textChanged, model,
            [model](const QString &text) { model->specBinding(&AppSpec::userAgent).set(text); });
    connect(m_css, &CodeField::textEdited, model,
            [model](const QString &text) { model->specBinding(&AppSpec::css).set(text); });
    connect(m_script, &CodeField::textEdited, model,
            [model](const QString &text) { model->specBinding(&AppSpec::script).set(text); });
    connect(model, &TarvockModel::draftChanged, this, &PageOptions::follow);
    follow();
}

void PageOptions::follow()
{
    m_zoom->setValue(m_model->readZoomPercent());
    const Agent agent = m_model->readAgent();
    m_agent->setSelectedIndex(int(allAgents().indexOf(agent)));
    // Hiding the row leaves the draft's user agent as it is; only the custom choice shows the
    // field.
    m_agentRow->setVisible(agent == Agent::custom);
    // Blocks the agent field's signals until follow() returns, so writing the draft's value into
    // the field is not sent back to the model as an edit. Only this field is blocked.
    const QSignalBlocker quiet(m_agentField);
    m_agentField->setText(m_model->specBinding(&AppSpec::userAgent).value());
    m_css->setText(m_model->specBinding(&AppSpec::css).value());
    m_script->setText(m_model->specBinding(&AppSpec::script).value());
}

} // namespace Tarvock
