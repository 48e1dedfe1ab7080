/*
 * Draws marching dashes on LoopLayerView. Each class gives the base a Loop that moves dashPhase by
 * one dash period over the loop's duration, and a draw callback that turns the presented phase
 * into the pen's dash offset. FlowDashes draws one straight round-capped line between unit points.
 * FlowStream strokes a caller's path with flat dashes into an image, fades its ends and then draws
 * it.
 */
#include "HarbrixUI/motion/FlowDashes.h"

#include "HarbrixUI/look/Accent.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace HarbrixUI {

namespace {

constexpr qreal dashOn = 3;
constexpr qreal dashOff = 11;
constexpr double streamSpeed = 20; // points a second

Loop marching(double seconds, qreal period, int framesPerSecond)
{
    Loop loop;
    // The phase moves by exactly one dash period, so the pattern looks the same when the loop
    // starts over.
    loop.tracks = {{Loop::Property::dashPhase, 0, -period}};
    loop.duration = seconds;
    loop.framesPerSecond = framesPerSecond;
    return loop;
}

std::optional<Loop> dashLoop(double cyclesPerSecond)
{
    // A rate of zero or below gives no loop, so the dashes stand still. At 2 cycles a second the
    // loop lasts 0.5 s over the 14-point period.
    if (cyclesPerSecond <= 0)
        return std::nullopt;
    return marching(1 / cyclesPerSecond, dashOn + dashOff, 30);
}

// A pen with a dash pattern in points; Qt counts dashes in line widths.
QPen dashedPen(const QColor &color, qreal width, qreal on, qreal off, qreal phase, Qt::PenCapStyle cap)
{
    QPen pen(color, width);
    pen.setCapStyle(cap);
    // Dividing by the width turns points into Qt's width units: 3 on and 11 off at width 2 become
    // 1.5 and 5.5.
    pen.setDashPattern({on / width, off / width});
    pen.setDashOffset(phase / width);
    return pen;
}

} // namespace

FlowDashes::FlowDashes(QPointF from, QPointF to, const std::optional<DynamicColor> &color, double cyclesPerSecond,
                       qreal lineWidth, QWidget *parent)
    : LoopLayerView(std::nullopt, parent)
    , m_from(from)
    , m_to(to)
    , m_color(color)
    , m_lineWidth(lineWidth)
{
    setCyclesPerSecond(cyclesPerSecond);
    redraw();
}

void FlowDashes::setCyclesPerSecond(double cyclesPerSecond)
{
    const std::optional<Loop> wanted = dashLoop(cyclesPerSecond);
    // The same duration means the same rate, so the running loop is kept rather than restarted.
    // Going from no loop to no loop changes nothing either.
    if (loop() && wanted && loop()->duration == wanted->duration)
        return;
    if (!loop() && !wanted)
        return;
    setLoop(wanted);
}

void FlowDashes::setColor(const std::optional<DynamicColor> &color)
{
    m_color = color;
    redraw();
}

void FlowDashes::redraw()
{
    // The callback captures this and reads the members each time it paints, so unit points follow
    // the current size: (0.5, 1) in a 100 by 40 view lands at (50, 40).
    setDraw([this](QPainter &painter, const LoopLayerView &view) {
        const QRectF box(view.rect());
        const QPointF from(m_from.x() * box.width(), m_from.y() * box.height());
        const QPointF to(m_to.x() * box.width(), m_to.y() * box.height());
        const qreal phase = view.presented(Loop::Property::dashPhase);
        // Without a colour, the accent's top colour is looked up again at each paint.
        const DynamicColor color = m_color.value_or(accentOf(&view).top);
        painter.setPen(dashedPen(color.resolve(&view), m_lineWidth, dashOn, dashOff, phase, Qt::RoundCap));
        painter.drawLine(from, to);
    });
}

FlowStream::FlowStream(const DynamicColor &color, bool running, qreal size, qreal gap, std::optional<qreal> width,
                       Path path, QWidget *parent)
    : LoopLayerView(std::nullopt, parent)
    , m_color(color)
    , m_size(size)
    , m_gap(gap)
    , m_width(width.value_or(size))
    , m_path(std::move(path))
{
    setRunning(running);
    setDraw([this](QPainter &painter, const LoopLayerView &view) {
        // An empty view would give an empty image, so nothing is drawn.
        if (view.width() <= 0 || view.height() <= 0)
            return;
        // Drawn apart, then faded at both ends.
        const qreal ratio = painter.device()->devicePixelRatioF();
        // The image is sized in device pixels at the painter's ratio, so the stream stays sharp on
        // high-density screens.
        QImage layer((QSizeF(view.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QPainter stream(&layer);
        stream.setRenderHint(QPainter::Antialiasing);
        const qreal phase = view.presented(Loop::Property::dashPhase);
        QPen pen = dashedPen(m_color.resolve(&view), m_width, m_size, m_gap, phase, Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        stream.strokePath(m_path(view.rect()), pen);
        QLinearGradient fade(0, 0, view.width(), 0);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(0.18, Qt::black);
        fade.setColorAt(0.82, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the stroke only where the gradient is opaque, so it fades across the
        // first and last 18 % of the width.
        stream.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        stream.fillRect(view.rect(), fade);
        stream.end();
        painter.drawImage(QPointF(0, 0), layer);
    });
}

void FlowStream::setRunning(bool running)
{
    // Only a change of state touches the loop, so repeated calls with the same value never restart
    // it.
    if (loop() && !running)
        setLoop(std::nullopt);
    else if (!loop() && running)
        setLoop(streaming());
}

Loop FlowStream::streaming() const
{
    // The loop lasts one period at 20 points a second: size 6 and gap 18 move 24 points in 1.2 s.
    const qreal period = m_size + m_gap;
    return marching(period / streamSpeed, period, 30);
}

} // namespace HarbrixUI
