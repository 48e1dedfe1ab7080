/*
 * Builds the footer row shared by the draft forms and keeps it in step with the model. follow()
 * runs on draft, making and editing changes, and sets visibility, enabled states and the status
 * text. Buttons act through the model; Move to Trash… goes through askTrash(), which names the app
 * remembered by the last follow().
 */
#include "Tarvock/windows/DraftFoot.h"

#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QHBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

DraftFoot::DraftFoot(TarvockModel *model, const QString &primary, bool options, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    const QFont buttonFont = Font::system(13, QFont::Medium);
    m_moreOptions = new TextButton(Words::moreOptions(), buttonFont);
    auto *trash = new TextButton(Words::moveToTrashMenu(), buttonFont);
    trash->setInk(Ink::secondary());
    m_trash = trash;
    m_status = new TextBlock({}, Font::body13(), Ink::secondary());
    m_status->setMaximumLines(1);
    m_cancel = new PillButton(Words::cancel());
    m_primary = new PillButton(primary, {.prominent = true, .large = false});

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Space::m));
    row->addWidget(m_moreOptions, 0, Qt::AlignVCenter);
    row->addWidget(m_trash, 0, Qt::AlignVCenter);
    row->addWidget(m_status, 1, Qt::AlignVCenter);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addWidget(m_primary, 0, Qt::AlignVCenter);
    // More Options stays in the layout but is hidden when the form has no options screen.
    m_moreOptions->setVisible(options);

    connect(m_moreOptions, &QAbstractButton::clicked, model, [model] { model->setScreen(TarvockModel::Screen::options); });
    connect(m_trash, &QAbstractButton::clicked, this, &DraftFoot::askTrash);
    connect(m_cancel, &QAbstractButton::clicked, model, &TarvockModel::leaveDraft);
    // canMake() is checked again at click time, so a click does nothing if the draft can no longer
    // be made.
    connect(m_primary, &QAbstractButton::clicked, model, [model] {
        if (model->canMake())
            (void)model->makeOrSave();
    });
    for (auto changed : {&TarvockModel::draftChanged, &TarvockModel::makingChanged, &TarvockModel::editingChanged})
        connect(model, changed, this, &DraftFoot::follow);
    follow();
}

void DraftFoot::follow()
{
    // Kept as a copy so that askTrash() asks about the app the footer last showed.
    m_shownApp = m_model->editing();
    m_trash->setVisible(m_shownApp.has_value());
    // A make under way may wait on the keyring's question: what would leave
    // or change its draft rests until it ends.
    for (QAbstractButton *button : {m_moreOptions, m_trash, m_cancel})
        button->setEnabled(!m_model->making());
    const std::optional<TarvockModel::Draft> &draft = m_model->draft();
    QString status;
    // Making takes precedence over looking; with neither, the status is empty.
    if (m_model->making())
        status = Words::makingApp();
    else if (draft && draft->looking)
        status = Words::lookingAtSite();
    m_status->setText(status);
    m_primary->setEnabled(m_model->canMake());
}

void DraftFoot::askTrash()
{
    if (!m_shownApp)
        return;
    // Reset first so that each Trash question opens with its logins box unticked; ConfirmCard
    // reads the box's state from the model.
    m_model->setTrashLogins(false);
    (void)m_model->ask(TarvockModel::Ask::Kind::trash, *m_shownApp);
}

} // namespace Tarvock
