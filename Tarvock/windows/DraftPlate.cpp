#include "Tarvock/windows/DraftPlate.h"

#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppIconView.h"
#include "Tarvock/windows/IconPicture.h"
#include "Tarvock/windows/PlateView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace Tarvock {

namespace {

// Only the first address of a drop counts, and only a local file can be read.
std::optional<QUrl> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    const QUrl first = data->urls().first();
    if (!first.isLocalFile())
        return std::nullopt;
    return first;
}

} // namespace

DraftPlate::DraftPlate(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_plate(new PlateView(std::nullopt, this))
{
    setFixedSize(side, side);
    setAcceptDrops(true);
    connect(model, &TarvockModel::draftChanged, this, &DraftPlate::follow);
    follow();
}

void DraftPlate::follow()
{
    const std::optional<TarvockModel::Draft> &draft = m_model->draft();
    const std::optional<QString> kept = draft ? draft->keepsIconOf : std::nullopt;
    if (kept) {
        if (!m_appIcon) {
            m_appIcon = new AppIconView(*kept, this);
            m_appIcon->setGeometry(rect());
        }
        m_appIcon->setBundle(*kept);
        m_appIcon->show();
        m_plate->hide();
        return;
    }
    if (m_appIcon)
        m_appIcon->hide();
    m_plate->setIcon(draft ? std::optional<SiteAppCore::IconChoice>(draft->icon) : std::nullopt);
    m_plate->show();
}

void DraftPlate::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void DraftPlate::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void DraftPlate::dropEvent(QDropEvent *event)
{
    const std::optional<QUrl> file = droppedFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    // The file is read off the GUI thread, so a huge or slow one holds
    // nothing up; a file that gives no picture changes nothing.
    event->acceptProposedAction();
    m_reading = IconPicture::giveTo(m_model, *file);
}

void DraftPlate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_plate->setGeometry(rect());
    if (m_appIcon)
        m_appIcon->setGeometry(rect());
}

} // namespace Tarvock
