/*
 * Binds the draft's name and typed address to two fixed-width fields in a settings card. Edits go
 * to the model as they are typed, and Return in the address asks for a look-up. Each draftChanged
 * runs follow(), which writes the draft back into the fields and shows the look-up problem as the
 * address row's detail.
 */
#include "Tarvock/windows/NameAndAddress.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

NameAndAddress::NameAndAddress(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_name(new GlassField(Words::name()))
    , m_address(new GlassField(Words::address()))
{
    m_name->setFixedWidth(fieldWidth);
    m_address->setFixedWidth(fieldWidth);
    auto *card = new SettingsCard(std::nullopt);
    card->addRow(new SettingsRow(Words::name(), std::nullopt, m_name));
    auto *addressRow = new SettingsRow(Words::address(), std::nullopt, m_address);
    // Kept so follow() can set this row's detail later; the row itself is handed to the card and
    // not stored.
    m_addressTitle = addressRow->rowTitle();
    card->addRow(addressRow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addWithRoom(column, card, cardShadowRoom());

    connect(m_name, &GlassField::textChanged, model, &TarvockModel::nameEdited);
    connect(m_address, &GlassField::textChanged, model, &TarvockModel::addressTyped);
    // Return in the address looks it up; in the name it makes the app.
    m_address->setKeepsReturn(true);
    connect(m_address, &GlassField::submitted, model, &TarvockModel::lookUpTypedAddress);
    connect(model, &TarvockModel::draftChanged, this, &NameAndAddress::follow);
    follow();
}

void NameAndAddress::follow()
{
    const std::optional<TarvockModel::Draft> &draft = m_model->draft();
    // With no draft, both fields are emptied and the detail below stays unset.
    const QString name = draft ? draft->spec.name : QString();
    const QString typed = draft ? draft->typed : QString();
    // Only a real difference is written back, so typing keeps its cursor.
    if (m_name->text() != name)
        m_name->setText(name);
    if (m_address->text() != typed)
        m_address->setText(typed);
    // Stays empty unless the draft carries a problem, so setDetail(nullopt) clears an earlier
    // message once a look-up succeeds.
    std::optional<QString> detail;
    if (draft && draft->problem)
        detail = Words::lookupProblemText(*draft->problem);
    m_addressTitle->setDetail(detail);
}

} // namespace Tarvock
