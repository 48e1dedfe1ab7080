/*
 * Implements the behaviour shared by capsule buttons, while subclasses supply the font, label
 * colour, padding, fill and an optional glow. A Transition child holds the press amount, animated
 * toward 1 on pressed and back to 0 on released. Each change of that amount, and each polish,
 * enable, focus or environment change, rebuilds a Modifiers part that carries the opacity, the
 * scale, the glow behind the button and the focus ring over it. paintEvent draws only the capsule
 * fill, the optional symbol and the elided text; the fade, shrink, glow and ring come from that
 * part.
 */
#include "HarbrixUI/controls/CapsuleButton.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace HarbrixUI {

namespace {

// These values apply at full press and are mixed by the press amount: at half press,
// updateModifiers gives opacity 1 - 0.15 * 0.5 = 0.925 and scale 0.985.
constexpr qreal pressedOpacity = 0.85;
constexpr qreal pressedScale = 0.97;
constexpr qreal disabledOpacity = 0.4;
// The ring stands 2 apart and is 2 wide, so the part reaches 4 beyond the button on every side.
constexpr qreal focusRingGap = 2;
constexpr qreal focusRingWidth = 2;
constexpr qreal symbolGap = 5;

// Takes the larger margin on each side, so the reach covers both the ring and a glow that may
// extend further on some sides.
QMarginsF widest(const QMarginsF &a, const QMarginsF &b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

QPainterPath capsulePath(const QRectF &rect)
{
    // A radius of half the shorter side makes the ends fully round; for example, 80 by 28 gives a
    // radius of 14.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

CapsuleButton::CapsuleButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_press(new Transition(this))
{
    AccessibleControl::installAccessibility();
    // A change in whether the ring shows re-runs updateModifiers, which adds or drops the ring
    // drawer.
    FocusRing::watch(this, [this] { updateModifiers(); });
    setText(text);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1, Motion::press()); });
    connect(this, &QAbstractButton::released, this, [this] { m_press->animateTo(0, Motion::press()); });
    connect(m_press, &Transition::valueChanged, this, &CapsuleButton::updateModifiers);
    // Builds the first part now, so the opacity and reach apply before any press or event.
    updateModifiers();
}

QSize CapsuleButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const QSizeF pad = padding();
    // The width is the text's advance plus the symbol room plus padding on both sides, rounded up;
    // text of 60.3 with padding 14 and no symbol gives ceil(88.3) = 89.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + symbolRoom() + 2 * pad.width())),
                 int(std::ceil(metrics.height() + 2 * pad.height())));
}

QSize CapsuleButton::minimumSizeHint() const
{
    // Matching sizeHint keeps layouts from shrinking the capsule below the width its text needs.
    return sizeHint();
}

void CapsuleButton::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

// The symbol's side and the gap after it; nothing without a symbol.
qreal CapsuleButton::symbolRoom() const
{
    if (m_symbol.isEmpty())
        return 0;
    // The symbol's side is 1.5 cap heights, rounded; a cap height of 9 gives 13.5, which rounds to
    // 14, and the gap of 5 makes 19.
    return std::round(QFontMetricsF(labelFont()).capHeight() * 1.5) + symbolGap;
}

qreal CapsuleButton::pressAmount() const
{
    return m_press->value();
}

std::optional<Shadow> CapsuleButton::glow(Appearance) const
{
    return std::nullopt;
}

QPainterPath CapsuleButton::capsule() const
{
    return capsulePath(QRectF(rect()));
}

bool CapsuleButton::hitButton(const QPoint &pos) const
{
    // QPoint names a pixel, and adding 0.5 tests the pixel's centre against the path, so clicks in
    // the corners outside the rounded ends do not press the button.
    return capsule().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCapsule(painter, QRectF(rect()), appearance, m_press->value());
    painter.setFont(labelFont());
    const QColor ink = labelColor(appearance);
    painter.setPen(ink);
    QRectF inside = QRectF(rect()).adjusted(padding().width(), 0, -padding().width(), 0);
    const qreal room = symbolRoom();
    if (room > 0) {
        // The symbol and the text are centred together.
        const qreal textWidth = std::min(QFontMetricsF(painter.font()).horizontalAdvance(text()), inside.width() - room);
        // This is the left edge of the centred pair; an inside centre of 50, room of 19 and text
        // width of 40 give 50 - 29.5 = 20.5.
        const qreal left = inside.center().x() - (room + textWidth) / 2;
        // room includes the gap, so subtracting the gap leaves the side of the square symbol.
        const qreal side = room - symbolGap;
        Symbol::paint(painter, m_symbol, QRectF(left, inside.center().y() - side / 2, side, side), ink);
        inside = QRectF(left + room, inside.top(), textWidth, inside.height());
    }
    // Text that still does not fit the space is cut short with an ellipsis on the right.
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(std::ceil(inside.width())));
    painter.drawText(inside, Qt::AlignCenter, shown);
}

bool CapsuleButton::event(QEvent *event)
{
    // The Return key handler gets the first look, and when it reports true the event is consumed
    // and goes no further.
    if (ReturnKey::pressButton(*this, event))
        return true;
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::EnabledChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        updateModifiers();
        break;
    default:
        // Env::changeEvent() is a call rather than a constant, so it is compared here instead of
        // in a case label.
        if (event->type() == Env::changeEvent())
            updateModifiers();
        break;
    }
    return QAbstractButton::event(event);
}

void CapsuleButton::updateModifiers()
{
    const qreal pressed = m_press->value();
    const bool enabled = isEnabled();
    // Under reduced motion the scale stays 1 while the opacity still fades.
    const qreal scale = ReduceMotion::of(this).value() ? 1 : 1 - (1 - pressedScale) * pressed;

    Modifiers::Part part;
    // A disabled button shows at a fixed 0.4, whatever the press amount.
    part.opacity = enabled ? 1 - (1 - pressedOpacity) * pressed : disabledOpacity;
    part.scaleX = scale;
    part.scaleY = scale;
    const qreal ringReach = focusRingGap + focusRingWidth;
    part.reach = QMarginsF(ringReach, ringReach, ringReach, ringReach);
    // The glow and its extra reach apply only while the button is enabled.
    if (enabled) {
        if (const std::optional<Shadow> shadow = glow(appearanceOf(this)))
            part.reach = widest(part.reach, shadow->reach());
        // The drawer asks glow() again when it paints, so it uses the appearance at that moment.
        part.behind = [this](QPainter &painter, const QRectF &rect) {
            if (const std::optional<Shadow> shadow = glow(appearanceOf(this)))
                shadow->paint(painter, capsulePath(rect));
        };
    }
    if (FocusRing::shows(this)) {
        part.over = [this](QPainter &painter, const QRectF &rect) {
            // Half the pen width is added so the stroke's inner edge sits exactly the gap away
            // from the capsule: 2 + 1 = 3 out to the pen's centre.
            const qreal grow = focusRingGap + focusRingWidth / 2;
            painter.setPen(QPen(accentOf(this).top.resolve(this), focusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(capsulePath(rect.adjusted(-grow, -grow, grow, grow)));
        };
    }
    // Each call builds the whole part from scratch and hands it to set().
    Modifiers::of(this)->set(this, part);
}

} // namespace HarbrixUI
