/*
 * Paints a drop area around an EmptyState panel and forwards Qt drag-and-drop events to a FileDrop
 * model. The model's targeted flag drives the highlight by asking for a repaint. Its refused flag
 * swaps the panel's line between line and refusal through follow(). A drop copies its addresses
 * during the event and hands them to the model on a later turn of the event loop.
 */
#include "HarbrixUI/flows/FileDropSurface.h"

#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/FileDrop.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace HarbrixUI {

FileDropSurface::FileDropSurface(FileDrop *drop, const QString &symbol, const QString &title, const QString &line,
                                 const QString &refusal, const std::optional<EmptyState::Action> &action,
                                 QWidget *parent)
    : QWidget(parent)
    , m_drop(drop)
    , m_line(line)
    , m_refusal(refusal)
    , m_panel(new EmptyState(symbol, title, line, action, true, this))
{
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_panel);
    connect(drop, &FileDrop::refusedChanged, this, &FileDropSurface::follow);
    connect(drop, &FileDrop::targetedChanged, this, qOverload<>(&QWidget::update));
    // Sets the line once at the start, so a model that is already refused shows the refusal
    // straight away.
    follow();
}

void FileDropSurface::follow()
{
    m_panel->lineText()->setText(m_drop->refused() ? m_refusal : m_line);
}

void FileDropSurface::paintEvent(QPaintEvent *)
{
    const bool targeted = m_drop && m_drop->targeted();
    const QColor top = accentOf(this).top.resolve(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (targeted) {
        QColor tint = top;
        // A faint accent wash at 8% opacity under the border while files hover.
        tint.setAlphaF(0.08f);
        painter.fillPath(Shapes::rounded(area, radius), tint);
    }
    QColor ink = Ink::tertiary().resolve(this);
    ink.setAlphaF(ink.alphaF() * 0.5f);
    const qreal width = targeted ? 2 : 1.5;
    QPen pen(targeted ? top : ink, width);
    // Dashes of 6 with gaps of 5, counted in line widths.
    pen.setDashPattern({6 / width, 5 / width});
    pen.setMiterLimit(10);
    // The path is inset by half the pen width and the radius shrinks to match, so the whole stroke
    // stays inside the widget: at width 2 the rectangle loses 1 on each side and the radius
    // becomes 23.
    painter.strokePath(Shapes::rounded(area.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius - width / 2),
                       pen);
}

void FileDropSurface::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without addresses is left unaccepted, so the highlight stays off for it.
    if (!m_drop || !FileDrop::carriesFiles(event->mimeData()))
        return;
    event->acceptProposedAction();
    m_drop->setTargeted(true);
}

void FileDropSurface::dragLeaveEvent(QDragLeaveEvent *)
{
    if (m_drop)
        m_drop->setTargeted(false);
}

void FileDropSurface::dropEvent(QDropEvent *event)
{
    if (!m_drop)
        return;
    // The highlight is turned off before the files are handled, since no drag leave follows a
    // drop.
    m_drop->setTargeted(false);
    event->acceptProposedAction();
    // The drop's data goes with the event; its addresses are read after it.
    const QList<QUrl> urls = FileDrop::carriesFiles(event->mimeData()) ? event->mimeData()->urls() : QList<QUrl>();
    // The model is the context object, so the queued call is dropped if the model is destroyed
    // before it runs.
    QTimer::singleShot(0, m_drop, [drop = m_drop, urls] { drop->receiveDropped(urls); });
}

} // namespace HarbrixUI
