#include "HarbrixUI/flows/ConfirmCount.h"

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/flows/ConfirmSheet.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

constexpr qreal cardRadius = 18;

// The dimmed area under the card: it takes every click, so none reaches the
// view and none dismisses the card, and it is modal to assistive
// technologies.
class Scrim final : public QWidget, public AccessibleControl
{
public:
    explicit Scrim(QWidget *parent)
        : QWidget(parent)
    {
        AccessibleControl::installAccessibility();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colorFromHex(0x000000, 0.35)); }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

void placeCard(QWidget *scrim, ConfirmSheet *sheet)
{
    const int height = sheet->heightForWidth(ConfirmSheet::sheetWidth);
    sheet->setGeometry((scrim->width() - ConfirmSheet::sheetWidth) / 2, (scrim->height() - height) / 2,
                       ConfirmSheet::sheetWidth, height);
}

void cardLook(ConfirmSheet *sheet)
{
    sheet->setCornerRadius(cardRadius);
    Modifiers::Part part;
    const Shadow shadow{colorFromHex(0x000000, 0.35), cardRadius, {0, 8}};
    part.reach = shadow.reach();
    part.behind = [shadow](QPainter &painter, const QRectF &rect) {
        shadow.paint(painter, Shapes::rounded(rect, cardRadius));
    };
    part.over = [sheet](QPainter &painter, const QRectF &rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::strokeRounded(painter, rect, cardRadius, Surface::cardStroke().resolve(sheet), 1);
    };
    Modifiers::of(sheet)->set(sheet, part);
}

} // namespace

ConfirmCount::ConfirmCount(QWidget *view, CountedConfirm::Pending *pending, bool inPlace)
    : QObject(view)
    , m_view(view)
    , m_pending(pending)
    , m_inPlace(inPlace)
{
    connect(pending, &BindingSignals::changed, this, &ConfirmCount::follow);
    view->installEventFilter(this);
    follow();
}

ConfirmSheet *ConfirmCount::sheet() const
{
    return m_sheet;
}

void ConfirmCount::follow()
{
    const std::optional<CountedConfirm> &confirm = m_pending->value();
    if (!confirm) {
        takeDown();
        return;
    }
    if (confirm->id != m_shown)
        show(*confirm);
}

void ConfirmCount::show(const CountedConfirm &confirm)
{
    takeDown();
    m_shown = confirm.id;
    const QUuid id = confirm.id;
    if (m_inPlace) {
        auto *scrim = new Scrim(m_view);
        scrim->setGeometry(m_view->rect());
        m_sheet = new ConfirmSheet(confirm, [this, id] { dismiss(id); }, scrim);
        placeCard(scrim, m_sheet);
        cardLook(m_sheet);
        m_surface = scrim;
        scrim->show();
        scrim->raise();
        return;
    }
    auto *dialog = new QDialog(m_view->window(), Qt::Sheet | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new ConfirmSheet(confirm, [this, id] { dismiss(id); });
    layout->addWidget(m_sheet);
    // Whatever closes the sheet, nothing stays pending.
    connect(dialog, &QDialog::finished, this, [this, id] { dismiss(id); });
    m_surface = dialog;
    dialog->show();
}

void ConfirmCount::takeDown()
{
    m_shown = QUuid();
    if (!m_surface)
        return;
    // Not at once: the button that dismisses may still be running.
    QWidget *surface = m_surface;
    m_surface.clear();
    m_sheet.clear();
    surface->disconnect(this);
    surface->hide();
    surface->deleteLater();
}

void ConfirmCount::dismiss(const QUuid &id)
{
    if (m_pending && m_pending->value() && m_pending->value()->id == id)
        m_pending->set(std::nullopt);
    else if (m_shown == id)
        takeDown();
}

bool ConfirmCount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && m_inPlace && m_surface) {
        m_surface->setGeometry(m_view->rect());
        placeCard(m_surface, m_sheet);
    }
    return QObject::eventFilter(watched, event);
}

ConfirmCount *confirmCount(QWidget *view, CountedConfirm::Pending *pending, bool inPlace)
{
    return new ConfirmCount(view, pending, inPlace);
}

} // namespace HarbrixUI
