/*
 * Paints the backdrop as two fills over one shape: the window gradient from top to bottom, then a
 * radial accent glow centred just above the top edge. The glow is blended with Screen in the dark
 * appearance and plain source-over in the light one.
 */
#include "HarbrixUI/look/Backdrop.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace HarbrixUI {

namespace {

// The glow keeps full strength out to this radius; as a gradient stop it becomes 4 / 420, about
// 0.0095 of the reach.
constexpr qreal glowStart = 4;

} // namespace

Backdrop::Backdrop(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Backdrop::setCornerRadius(qreal radius)
{
    m_radius = radius;
    // Rounded corners leave the pixels outside the shape unpainted, so the widget may claim an
    // opaque paint only while it is square.
    setAttribute(Qt::WA_OpaquePaintEvent, radius <= 0);
    update();
}

void Backdrop::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    const bool dark = appearance == Appearance::dark;
    const QRectF area(rect());
    QPainter painter(this);
    QPainterPath shape;
    if (m_radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        shape = Shapes::rounded(area, m_radius);
    } else {
        shape.addRect(area);
    }

    QLinearGradient window(area.topLeft(), area.bottomLeft());
    window.setColorAt(0, Surface::windowTop().resolve(appearance));
    window.setColorAt(1, Surface::windowBottom().resolve(appearance));
    painter.fillPath(shape, window);

    QColor glow = accentOf(this).top.resolve(appearance);
    glow.setAlphaF(dark ? 0.3f : 0.22f);
    QColor clear = glow;
    clear.setAlphaF(0);
    // The centre sits 5% of the height above the top edge: for a backdrop 400 high, 20 pixels
    // above it.
    const QPointF centre(area.width() * 0.5, area.height() * -0.05);
    QRadialGradient light(centre, glowReach);
    light.setColorAt(0, glow);
    light.setColorAt(glowStart / glowReach, glow);
    light.setColorAt(1, clear);
    painter.setCompositionMode(dark ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_SourceOver);
    painter.fillPath(shape, light);
}

} // namespace HarbrixUI
