/*
 * A FieldRing is a child object of the frame. It filters its editor's focus events and repaints
 * the frame on each gain or loss of focus. Painting code then asks shows() whether the editor has
 * the focus and draws either the accent ring or the plain hairline over the control fill. The ring
 * object is found again among the frame's direct children, so follow() gives each frame at most
 * one.
 */
#include "HarbrixUI/look/FieldRing.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace HarbrixUI {

namespace {

constexpr qreal ringWidth = 1.5;
constexpr qreal ringOpacity = 0.8;

} // namespace

FieldRing::FieldRing(QWidget *frame, QWidget *editor)
    : QObject(frame)
    , m_frame(frame)
    , m_editor(editor)
{
    editor->installEventFilter(this);
}

void FieldRing::follow(QWidget *frame, QWidget *editor)
{
    // A second call on the same frame does nothing, even when it names a different editor.
    if (!frame->findChild<FieldRing *>(QString(), Qt::FindDirectChildrenOnly))
        new FieldRing(frame, editor);
}

bool FieldRing::shows(const QWidget *frame)
{
    const auto *ring = frame->findChild<FieldRing *>(QString(), Qt::FindDirectChildrenOnly);
    // A frame never passed to follow() has no ring object and never shows the ring.
    return ring && ring->m_editor->hasFocus();
}

void FieldRing::paint(QPainter &painter, const QWidget *frame, const QRectF &rect, qreal radius)
{
    QColor ring = accentOf(frame).top.resolve(frame);
    ring.setAlphaF(ringOpacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeRounded(painter, rect, radius, ring, ringWidth);
    painter.restore();
}

void FieldRing::paintFrame(QPainter &painter, const QWidget *frame, qreal radius)
{
    const Appearance appearance = appearanceOf(frame);
    const QRectF rect(frame->rect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::rounded(rect, radius), Surface::control().resolve(appearance));
    if (shows(frame))
        paint(painter, frame, rect, radius);
    else
        Shapes::strokeRounded(painter, rect, radius, Surface::controlStroke().resolve(appearance), 1);
    painter.restore();
}

bool FieldRing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        m_frame->update();
    return QObject::eventFilter(watched, event);
}

} // namespace HarbrixUI
