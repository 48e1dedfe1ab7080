/*
 * Implements the chip picker with one Chip button per label, placed left to right with inset
 * spacing. A Modifiers part on the picker paints the track, the lit capsule behind the chosen
 * chip, and the focus rings over the chips. The selection lives in the picker as an index, and
 * chips ask the picker whether they are chosen and how lit they are. A Transition running from 0
 * to 1 drives the glide: setSelectedIndex records the light's current rectangle, and litRect
 * interpolates from it to the new chip's rectangle while the transition runs. Each step repaints
 * the chips so their ink follows the light.
 */
#include "HarbrixUI/controls/ChipPicker.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace HarbrixUI {

namespace {

// The ring around a chip with the keyboard focus stands a little apart
// from the chip, so it shows on a lit chip as on a plain one.
constexpr qreal focusRingGap = 1;
constexpr qreal focusRingWidth = 1.5;

QFont chipFont(bool selected)
{
    QFont font = Font::button12();
    font.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    return font;
}

// Blends each coordinate linearly: amount 0 gives from, 1 gives to, and 0.25 moving x from 2 to 60
// gives 16.5.
QRectF lerp(const QRectF &from, const QRectF &to, qreal amount)
{
    const auto mix = [amount](qreal a, qreal b) { return a + (b - a) * amount; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

// One chip: its text, and the accessibility of one choice. The picker
// draws the light behind it.
class Chip final : public QAbstractButton, public AccessibleControl
{
public:
    // The picker is both the chip's parent and where it reads the selection and the light; the
    // index is fixed at creation and identifies the option.
    Chip(const QString &text, ChipPicker *picker, int index)
        : QAbstractButton(picker)
        , m_picker(picker)
        , m_index(index)
    {
        setText(text);
        // A click moves the focus to the chip it chose, with no ring, so the
        // ring never stays on another chip.
        setFocusPolicy(Qt::StrongFocus);
        // The picker paints the rings, so a change in ring visibility repaints the picker rather
        // than the chip.
        FocusRing::watch(this, [picker] { picker->update(); });
    }

    QSize sizeHint() const override
    {
        // As wide as the chosen (semibold) text, so a chip keeps its width.
        const QFontMetricsF metrics(chipFont(true));
        const qreal width = metrics.horizontalAdvance(text()) + 2 * ChipPicker::chipPadding;
        const qreal height = std::max(ChipPicker::chipHeight, metrics.height());
        return QSizeF(std::ceil(width), std::ceil(height)).toSize();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    // The chip reports itself as selected only while its index matches the picker's selection.
    void addAccessibleState(QAccessible::State &state) const override
    {
        state.selectable = true;
        state.selected = selected();
    }

protected:
    // Return chooses the focused chip as Space does.
    bool event(QEvent *event) override
    {
        return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
    }

    bool hitButton(const QPoint &pos) const override
    {
        // The half-pixel shift tests the clicked pixel's centre, so points outside the rounded
        // ends miss.
        return Shapes::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
    }

    void paintEvent(QPaintEvent *) override
    {
        const Appearance appearance = appearanceOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal lit = m_picker->chipLight(m_index);
        painter.setFont(chipFont(selected()));
        // The light amount from the picker sets how far the ink moves from secondary toward
        // on-accent, so the text brightens as the glide arrives.
        painter.setPen(mixed(Ink::secondary().resolve(appearance), Ink::onAccent().resolve(appearance), lit));
        const QRectF inside = QRectF(rect()).adjusted(ChipPicker::chipPadding, 0, -ChipPicker::chipPadding, 0);
        const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(std::ceil(inside.width())));
        painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }

    // The picker draws the ring, around the chip.
    void focusInEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusInEvent(event);
        m_picker->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QAbstractButton::focusOutEvent(event);
        m_picker->update();
    }

private:
    // The selection is read from the picker each time and never stored in the chip.
    bool selected() const { return m_picker->selectedIndex() == m_index; }

    ChipPicker *m_picker;
    int m_index;
};

} // namespace

ChipPicker::ChipPicker(const QString &title, const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_labels(labels)
    , m_lit(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int index = 0; index < labels.size(); ++index) {
        auto *chip = new Chip(labels.at(index), this, index);
        // The selection is set first, then chosen is emitted even when the chip was already
        // chosen, because setSelectedIndex's early return does not skip this emit.
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            setSelectedIndex(index);
            emit chosen(index);
        });
        m_chips.append(chip);
    }
    // Chips repaint on every step of the light so that their ink tracks the glide.
    connect(m_lit, &Transition::valueChanged, this, [this] {
        for (QAbstractButton *chip : std::as_const(m_chips))
            chip->update();
    });
    // Places the chips now; resizeEvent places them again once the picker has its real height.
    placeChips();
    updateBackground();
}

void ChipPicker::setSelectedIndex(int index)
{
    // Any index out of range, such as 5 with three chips or -3, becomes -1 and lights no chip.
    if (index < -1 || index >= m_chips.size())
        index = -1;
    if (index == m_selected)
        return;
    const int previous = m_selected;
    // This is captured before m_selected changes, so a glide cut off midway starts from where the
    // light is now.
    m_litFrom = litRect();
    m_selected = index;
    // Lighting from none, or turning the light off, passes no motion. Moving between two chips
    // resets the value to 0 and animates it to 1 with snappy motion, reduced under the
    // reduce-motion setting.
    if (previous < 0 || index < 0) {
        m_lit->animateTo(1, std::nullopt);
    } else {
        m_lit->animateTo(0, std::nullopt);
        m_lit->animateTo(1, Motion::snappy(ReduceMotion::of(this).value()));
    }
    for (QAbstractButton *chip : std::as_const(m_chips))
        chip->update();
    update();
    // Emitted only for a real change, after the repaints are requested.
    emit selectedIndexChanged(index);
}

QAbstractButton *ChipPicker::chip(int index) const
{
    // QList::value returns null for an index out of range.
    return m_chips.value(index);
}

QRectF ChipPicker::litRect() const
{
    if (m_selected < 0)
        return {};
    const QRectF to = chipRect(m_selected);
    // With no glide running, or no start rectangle when the light first comes on, the light sits
    // on the chosen chip.
    if (!m_lit->isRunning() || m_litFrom.isEmpty())
        return to;
    return lerp(m_litFrom, to, m_lit->value());
}

bool ChipPicker::isGliding() const
{
    return m_lit->isRunning();
}

qreal ChipPicker::chipLight(int index) const
{
    if (index == m_selected)
        return m_lit->isRunning() ? std::clamp(m_lit->value(), 0.0, 1.0) : 1.0;
    return 0;
}

QSize ChipPicker::sizeHint() const
{
    // There is an inset before the first chip and after each chip; chips 50, 60 and 40 wide give 2
    // + 52 + 62 + 42 = 158. The height adds an inset above and below.
    qreal width = inset;
    qreal height = chipHeight;
    for (QAbstractButton *chip : m_chips) {
        width += chip->sizeHint().width() + inset;
        height = std::max<qreal>(height, chip->sizeHint().height());
    }
    // With no chips the width is still 2 * inset, one inset on each side.
    return QSizeF(std::max(width, 2 * inset), height + 2 * inset).toSize();
}

QSize ChipPicker::minimumSizeHint() const
{
    return sizeHint();
}

void ChipPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChips();
}

bool ChipPicker::event(QEvent *event)
{
    if (event->type() == Env::changeEvent())
        updateBackground();
    return QWidget::event(event);
}

void ChipPicker::placeChips()
{
    qreal x = inset;
    // Chips fill the height less the inset above and below, so a picker 28 tall gives chips 24
    // tall.
    const int chipHeight = int(height() - 2 * inset);
    for (QAbstractButton *chip : std::as_const(m_chips)) {
        const int width = chip->sizeHint().width();
        chip->setGeometry(int(x), int(inset), width, chipHeight);
        x += width + inset;
    }
}

QRectF ChipPicker::chipRect(int index) const
{
    const QAbstractButton *chip = m_chips.value(index);
    // A missing index gives an empty rectangle instead of a null dereference.
    return chip ? QRectF(chip->geometry()) : QRectF();
}

void ChipPicker::updateBackground()
{
    constexpr qreal shadowRadius = 5;
    Modifiers::Part part;
    // The reach is 5 * 1.5 + 1 = 8.5 on each side, which leaves room for the lit capsule's shadow
    // beyond the picker's edge.
    const qreal reach = shadowRadius * 1.5 + 1;
    part.reach = QMarginsF(reach, reach, reach, reach);
    part.behind = [this](QPainter &painter, const QRectF &rect) {
        const Appearance appearance = appearanceOf(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(Shapes::capsule(rect), Surface::control().resolve(appearance));
        Shapes::strokeCapsule(painter, rect, Surface::controlStroke().resolve(appearance), 1);
        const QRectF lit = litRect();
        // When no chip is lit, only the track is drawn.
        if (lit.isEmpty())
            return;
        const Accent accent = accentOf(this);
        QColor glow = accent.top.resolve(appearance);
        // The glow uses the accent's top colour at 30% opacity, offset one pixel down.
        glow.setAlphaF(0.3f);
        const QPainterPath shape = Shapes::capsule(lit);
        Shadow{glow, shadowRadius, {0, 1}}.paint(painter, shape);
        painter.fillPath(shape, accent.gradient(lit, appearance));
        Shapes::strokeCapsule(painter, lit, colorFromHex(0xFFFFFF, 0.25), 1);
    };
    part.over = [this](QPainter &painter, const QRectF &rect) {
        for (QAbstractButton *chip : std::as_const(m_chips)) {
            if (!FocusRing::shows(chip))
                continue;
            const qreal grow = focusRingGap + focusRingWidth / 2;
            // Chip geometry is in the picker's coordinates, so it is shifted to the painted
            // rectangle's origin and then grown by 1 + 0.75 = 1.75, which sets the ring apart from
            // the chip.
            const QRectF ring = QRectF(chip->geometry()).translated(rect.topLeft()).adjusted(-grow, -grow, grow, grow);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(accentOf(this).top.resolve(appearanceOf(this)), focusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(Shapes::capsule(ring));
        }
    };
    Modifiers::of(this)->set(this, part);
}

} // namespace HarbrixUI
