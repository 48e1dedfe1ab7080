/*
 * A settings card with one row that shows the apps folder's last path component and a button to
 * choose a new folder. The choice goes to the model, and the label follows the model's
 * folderChanged signal rather than the dialog's result.
 */
#include "Tarvock/windows/AppsFolderCard.h"

#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/Card.h"
#include "HarbrixUI/windows/RoomItem.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsRow.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/ChooseFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;

AppsFolderCard::AppsFolderCard(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(HarbrixUI::Space::m));
    m_name = new HarbrixUI::TextBlock(folderName(model->folder()), HarbrixUI::Font::body13(), HarbrixUI::Ink::secondary());
    m_name->setMaximumLines(1);
    m_choose = new HarbrixUI::PillButton(Words::chooseFolder());
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addWidget(m_choose, 0, Qt::AlignVCenter);

    auto *card = new HarbrixUI::SettingsCard(std::nullopt);
    card->addRow(new HarbrixUI::SettingsRow(Words::appsGoIn(), Words::appsGoInNote(), trailing));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    HarbrixUI::addWithRoom(column, card, HarbrixUI::cardShadowRoom());

    connect(m_choose, &QAbstractButton::clicked, this, &AppsFolderCard::pickFolder);
    connect(model, &TarvockModel::folderChanged, this, [this] { m_name->setText(folderName(m_model->folder())); });
}

// A cancelled dialog or a URL that is not a local file leaves the folder unchanged.
void AppsFolderCard::pickFolder()
{
    const std::optional<QUrl> chosen = chooseFolder(this, QUrl::fromLocalFile(m_model->folder()));
    if (chosen && chosen->isLocalFile())
        m_model->setFolder(chosen->toLocalFile());
}

// cleanPath drops a trailing separator first, so "/Applications/" gives "Applications". A root
// path has no file name, so "/" is shown whole in native separators.
QString AppsFolderCard::folderName(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(QDir::cleanPath(path)) : name;
}

} // namespace Tarvock
