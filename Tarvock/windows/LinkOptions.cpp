/*
 * Builds the Links tab as one settings card. The card holds a switch that keeps all links inside,
 * a field of more sites kept inside, the claim switch, and the downloads folder row with its
 * Choose button. Edits go straight to the model: the switch and the chosen folder through
 * specBinding() on the draft spec, and the field through writeKeptSites(). On draftChanged,
 * follow() brings every control back in line with the model. The card sits in a column with no
 * margins, with room added for its shadow.
 */
#include "Tarvock/windows/LinkOptions.h"

#include "HarbrixUI/controls/GlassField.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/RowTitle.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/ChooseFolder.h"
#include "Tarvock/windows/ClaimSwitch.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Tarvock {

using SiteAppCore::AppSpec;
using namespace HarbrixUI;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// The kept-sites field's fixed width, in layout units.
constexpr int keptFieldWidth = 220;

} // namespace

LinkOptions::LinkOptions(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *card = new SettingsCard(std::nullopt);
    m_allLinks = new SettingsSwitch(Words::allLinksInside(), Words::allLinksInsideNote(),
                                    model->specBinding(&AppSpec::allLinksInside).value());
    card->addRow(m_allLinks);
    m_kept = new GlassField(Words::keptSitesPlaceholder());
    m_kept->setFixedWidth(keptFieldWidth);
    card->addRow(new SettingsRow(Words::alsoKeepInside(), Words::alsoKeepInsideNote(), m_kept));
    m_claim = new ClaimSwitch(model, card);
    card->addRow(m_claim);
    m_choose = new PillButton(Words::chooseFolder());
    m_downloads = new SettingsRow(Words::downloadsGoTo(), model->downloadsFolderName(), m_choose);
    card->addRow(m_downloads);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    addWithRoom(column, card, cardShadowRoom());

    // clicked(bool) carries the new checked state to the binding; follow() later sets the switch
    // from the model's value.
    connect(m_allLinks, &QAbstractButton::clicked, model,
            [model](bool on) { model->specBinding(&AppSpec::allLinksInside).set(on); });
    // Every keystroke writes the kept sites into the model, not just the end of an edit.
    connect(m_kept, &GlassField::textChanged, model, &TarvockModel::writeKeptSites);
    connect(m_choose, &QAbstractButton::clicked, this, &LinkOptions::chooseDownloads);
    connect(model, &TarvockModel::draftChanged, this, &LinkOptions::follow);
    follow();
}

void LinkOptions::follow()
{
    m_allLinks->setChecked(m_model->specBinding(&AppSpec::allLinksInside).value());
    // Showing the stored text is no edit of it.
    const QSignalBlocker quiet(m_kept);
    // The blocker lasts until follow() returns, so this setText does not feed back into
    // writeKeptSites().
    m_kept->setText(m_model->readKeptSites());
    // A field not being edited shows the start of its text.
    if (!m_kept->isFocused())
        m_kept->editor()->setCursorPosition(0);
    // The folder name is read again because choosing a folder changes the draft, not this row.
    m_downloads->rowTitle()->setDetail(m_model->downloadsFolderName());
}

void LinkOptions::chooseDownloads()
{
    // The panel opens at its own default place, not at the current folder.
    const std::optional<QUrl> chosen = chooseFolder(this, std::nullopt);
    // A cancelled panel or an address that is not a local file leaves the folder as it was;
    // follow() shows a new name once draftChanged arrives.
    if (chosen && chosen->isLocalFile())
        m_model->specBinding(&AppSpec::downloadsFolder).set(chosen->toLocalFile());
}

} // namespace Tarvock
