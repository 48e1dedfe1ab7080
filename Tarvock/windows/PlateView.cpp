/*
 * Draws the picture for the current icon choice on a worker thread and paints it stretched over
 * the whole widget, cross-fading from the picture before it. setIcon and showEvent both lead to
 * draw, which starts at most one drawing per choice and tags it with a run number. A result whose
 * run number is no longer current is thrown away. take swaps the new picture in and drives the
 * fade, and the end of a full fade releases the older picture.
 */
#include "Tarvock/windows/PlateView.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixKit/utilities/GuiContinuation.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"
#include "SiteAppCore/making/IconMaker.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvock {

PlateView::PlateView(const std::optional<SiteAppCore::IconChoice> &icon, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fade(new HarbrixUI::Transition(this, 1))
{
    installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Once the fade reaches full, the older picture is let go so that only one image is held; a
    // fade stopped short keeps it for painting.
    connect(m_fade, &HarbrixUI::Transition::finished, this, [this] {
        if (m_fade->value() >= 1)
            m_previous = QImage();
    });
}

double PlateView::fade() const
{
    return m_fade->value();
}

void PlateView::setIcon(const std::optional<SiteAppCore::IconChoice> &icon)
{
    // Setting the same choice again changes nothing, and a drawing already under way for it stays
    // valid.
    if (icon == m_icon)
        return;
    m_icon = icon;
    // A picture still being drawn for an earlier choice never shows.
    if (m_drawing && m_drawing != m_icon) {
        m_drawing.reset();
        ++m_run;
    }
    // A hidden view draws nothing until showEvent.
    if (isVisible())
        draw();
}

void PlateView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    draw();
}

void PlateView::draw()
{
    // An empty choice returns here, so the last picture stays on show.
    if (!m_icon || m_icon == m_drawnIcon || m_icon == m_drawing)
        return;
    const SiteAppCore::IconChoice icon = *m_icon;
    m_drawing = icon;
    // For example, a drawing started as run 1 is dropped when it lands if setIcon has since made
    // the run 2.
    const int run = ++m_run;
    HarbrixKit::whenDone(QtConcurrent::run([icon] { return SiteAppCore::IconMaker::image(icon); }), this,
                         [this, run, icon](const std::optional<QImage> &image) {
                             if (run != m_run)
                                 return;
                             m_drawing.reset();
                             // A failed drawing leaves the old picture in place; m_drawing is
                             // cleared, so the next show or choice tries again.
                             if (image)
                                 take(icon, *image);
                         });
}

void PlateView::take(const SiteAppCore::IconChoice &icon, const QImage &image)
{
    const bool first = m_drawn.isNull();
    m_previous = first ? QImage() : m_drawn;
    m_drawnIcon = icon;
    m_drawn = image;
    if (first) {
        m_fade->animateTo(1, std::nullopt);
    } else {
        // The fade is set back to 0 and then run up to 1 with the standard motion, cut short when
        // the view asks for reduced motion.
        m_fade->animateTo(0, std::nullopt);
        const bool reduce = HarbrixUI::ReduceMotion::of(this).value();
        m_fade->animateTo(1, HarbrixUI::Motion::animation(HarbrixKit::MotionSpec::standard, reduce));
    }
    emit drawnChanged();
    update();
}

void PlateView::paintEvent(QPaintEvent *)
{
    if (m_drawn.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double shown = m_fade->value();
    // Mid-fade, the old picture is drawn at 1 - shown and the new one at shown; at 0.25 the old is
    // at 0.75 opacity and the new at 0.25.
    if (!m_previous.isNull() && shown < 1) {
        painter.setOpacity(1 - shown);
        painter.drawImage(QRectF(rect()), m_previous);
    }
    painter.setOpacity(shown);
    painter.drawImage(QRectF(rect()), m_drawn);
}

} // namespace Tarvock
