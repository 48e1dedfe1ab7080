/*
 * Draws an accent disc with a check line, using three Transitions for scale, drawn share of the
 * stroke and opacity, which paintEvent reads each time it paints. The first showEvent schedules
 * play(), which moves all three to 1, springing the scale up from 0.6, or only fades in under
 * reduced motion. Off screen, painting ignores the transitions and draws the still disc with the
 * check symbol, which paintCheckDisc also offers to other callers.
 */
#include "HarbrixUI/motion/CheckDraw.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QLineF>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace MS = HarbrixKit::MotionSpec;

namespace {

constexpr qreal strokeSeconds = 0.35;

// The check line in a disc of side `s`, left end first.
QList<QPointF> checkPoints(const QRectF &disc)
{
    // The points are fractions of the side, so the check keeps its shape at any size: on a
    // 40-point disc the bend sits at (17.6, 25.2) from the top left.
    const qreal s = disc.width();
    const QPointF origin = disc.topLeft();
    return {origin + QPointF(0.29 * s, 0.48 * s), origin + QPointF(0.44 * s, 0.63 * s),
            origin + QPointF(0.72 * s, 0.35 * s)};
}

// The first `share` of the line through `points`, by length.
QPainterPath partOf(const QList<QPointF> &points, qreal share)
{
    // Sums the segment lengths, then spends the wanted share along them. On a 40-point disc the
    // segments are about 8.49 and 15.84 long, so share 0.5 (12.16) adds the bend and then a point
    // 23 % along the second segment.
    qreal total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    qreal left = total * std::clamp(share, 0.0, 1.0);
    QPainterPath path(points.first());
    // A share of 0 leaves nothing to spend, so the path is only its start point.
    for (qsizetype i = 1; i < points.size() && left > 0; ++i) {
        const QLineF segment(points[i - 1], points[i]);
        const qreal length = segment.length();
        path.lineTo(left >= length ? points[i] : segment.pointAt(left / length));
        left -= length;
    }
    return path;
}

} // namespace

void paintCheckDisc(QPainter &painter, const QRectF &box, qreal symbolScale, const QWidget *widget)
{
    const Appearance appearance = appearanceOf(widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(box);
    painter.fillPath(disc, accentOf(widget).gradient(box, appearance));
    // The symbol square is centred in the disc: at scale 0.5 in a 40-point box it is 20 points
    // wide, starting 10 points in on each side.
    const qreal side = box.width() * symbolScale;
    const QRectF symbol(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    Symbol::paint(painter, QStringLiteral("checkmark"), symbol, Ink::onAccent().resolve(appearance));
    painter.restore();
}

CheckDraw::CheckDraw(qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_scale(new Transition(this, 1))
    , m_stroke(new Transition(this, 0))
    , m_opacity(new Transition(this, 0))
{
    AccessibleControl::installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CheckDraw::play()
{
    m_drawn = true;
    const bool reduce = ReduceMotion::of(this).value();
    // Under reduced motion, scale and stroke jump to 1 and only the opacity moves, on the reduced
    // bouncy animation from Motion or on quick when it gives none.
    if (reduce) {
        const Animation fade = Motion::animation(MS::bouncy, true).value_or(Motion::quick());
        m_scale->animateTo(1, std::nullopt);
        m_stroke->animateTo(1, std::nullopt);
        m_opacity->animateTo(1, fade);
        return;
    }
    // Opacity and scale are set at once, and the second scale call then springs from 0.6 up to 1.
    // This order makes the pop start at 60 %.
    m_opacity->animateTo(1, std::nullopt);
    m_scale->animateTo(0.6, std::nullopt);
    m_scale->animateTo(1, Motion::pop());
    m_stroke->animateTo(1, Animation::timing(strokeSeconds, TimingCurve::easeOut()));
}

QSize CheckDraw::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

qreal CheckDraw::scale() const
{
    return m_scale->value();
}

qreal CheckDraw::stroke() const
{
    return m_stroke->value();
}

qreal CheckDraw::opacity() const
{
    return m_opacity->value();
}

void CheckDraw::paintEvent(QPaintEvent *)
{
    // The disc is the largest centred square, so a 40 by 30 widget gets a 30-point disc starting
    // at x 5.
    const qreal side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter painter(this);
    if (isOffscreen(this)) {
        paintCheckDisc(painter, box, 0.5, this);
        return;
    }
    const qreal opacity = std::clamp(m_opacity->value(), 0.0, 1.0);
    // Opacity starts at 0, so nothing shows until play() runs.
    if (opacity <= 0)
        return;
    const Appearance appearance = appearanceOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Scaling about the box centre keeps the disc centred while it grows.
    painter.translate(box.center());
    painter.scale(m_scale->value(), m_scale->value());
    painter.translate(-box.center());
    QPainterPath disc;
    disc.addEllipse(box);
    painter.fillPath(disc, accentOf(this).gradient(box, appearance));
    if (m_stroke->value() <= 0)
        return;
    // The line is a tenth of the side but never under 1.5 points: a 12-point disc gets 1.5, not
    // 1.2.
    QPen pen(Ink::onAccent().resolve(appearance), std::max(0.1 * side, 1.5));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(partOf(checkPoints(box), m_stroke->value()), pen);
}

void CheckDraw::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_scheduled lets only the first on-screen show play the check; later shows leave the
    // finished look alone.
    if (m_scheduled || isOffscreen(this))
        return;
    m_scheduled = true;
    // Played on the next turn of the event loop, once it is on screen.
    QTimer::singleShot(0, this, &CheckDraw::play);
}

} // namespace HarbrixUI
