/*
 * Stacks a centred pill button for picking an icon file over a text button for using the site's
 * icon. A chosen file is handed to IconPicture for the model, and the returned future is kept.
 * Both buttons follow the model's draft and making signals.
 */
#include "Tarvock/windows/ChooseIconButton.h"

#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/flows/TextButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/IconPicture.h"

#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

ChooseIconButton::ChooseIconButton(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_choose(new PillButton(Words::chooseIcon()))
    , m_siteIcon(new TextButton(Words::useSiteIcon(), Font::system(13, QFont::Medium)))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Space::s));
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    column->addWidget(m_siteIcon, 0, Qt::AlignHCenter);
    connect(m_choose, &QAbstractButton::clicked, this, &ChooseIconButton::choose);
    connect(m_siteIcon, &QAbstractButton::clicked, this, [this] { IconPicture::useSiteIcon(m_model); });
    // Either signal can change whether the site icon is offered or a make is under way, so both
    // re-run follow; the call below sets the state before any signal arrives.
    for (auto changed : {&TarvockModel::draftChanged, &TarvockModel::makingChanged})
        connect(model, changed, this, &ChooseIconButton::follow);
    follow();
}

void ChooseIconButton::choose()
{
    // A cancelled chooser leaves the previous read's future in place.
    if (const std::optional<QUrl> file = IconPicture::choose(this))
        m_reading = IconPicture::giveTo(m_model, *file, IconPicture::NoPicture::told);
}

void ChooseIconButton::follow()
{
    m_siteIcon->setVisible(m_model->canUseSiteIcon());
    // The icon is the draft's, which a make under way has taken already.
    m_choose->setEnabled(!m_model->making());
    m_siteIcon->setEnabled(!m_model->making());
}

} // namespace Tarvock
