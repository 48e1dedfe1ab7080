/*
 * Draws one sidebar tile: a rounded icon tile holding the area's symbol and progress strip, with
 * the title below and an optional rolling count either beside the title or under it. setArea
 * compares the new area with the old one to decide what changes. It animates the symbol's lift and
 * the strip's fill through Transitions, pulses the icon for new bumps, adds or removes dashes for
 * unknown progress, and creates or drops the count. IconTile reads the owner's fields to paint.
 * arrange places the children and records whether the count sits beside the title, and sizeHint
 * depends on that.
 */
#include "HarbrixUI/flows/AreaTile.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/flows/AreaSidebar.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Bump.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/FlowDashes.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "HarbrixUI/motion/Transition.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

// Caption cell width, padding above the icon and below the caption, and the gap between icon and
// caption and between title and count, all in pixels.
constexpr int cellWidth = 64;
constexpr int padding = 4;
constexpr int gap = 3;
// How far the symbol rises while the area is busy.
constexpr qreal lift = 3;
constexpr qreal tileRadius = 8;
constexpr qreal symbolSide = 17;
constexpr QSizeF strip(24, 3);
constexpr qreal focusRingWidth = 1.5;

QFont titleFont()
{
    QFont font = Font::label();
    font.setWeight(QFont::Medium);
    return font;
}

QRectF stripRect(const QRectF &tile)
{
    // Centred across the tile, 3 pixels above its bottom; for a 40 by 32 tile this gives (8, 26,
    // 24, 3).
    return {tile.center().x() - strip.width() / 2, tile.bottom() - 3 - strip.height(), strip.width(), strip.height()};
}

} // namespace

// The rounded tile behind the symbol, with its strip; it is what pulses.
class IconTile final : public QWidget
{
public:
    explicit IconTile(AreaTile *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setFixedSize(AreaSidebar::tile);
        // Clicks pass through to the AreaTile button beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The selected tile's shadow reaches past the tile, so the tile's
    // modifiers draw it behind the tile with room around it.
    void followSelection()
    {
        // An unselected tile sets an empty part, which replaces any shadow set before.
        Modifiers::Part part;
        if (m_owner->m_selected) {
            part.reach = shadowOf(Qt::black).reach();
            part.behind = [this](QPainter &painter, const QRectF &rect) {
                shadowOf(accentOf(this).top.resolve(this)).paint(painter, Shapes::rounded(rect, tileRadius));
            };
        }
        // The part carries how far the shadow reaches and how to paint it behind the tile.
        Modifiers::of(this)->set(this, part);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Appearance appearance = appearanceOf(this);
        const Accent accent = accentOf(this);
        const bool selected = m_owner->m_selected;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (selected)
            painter.fillPath(Shapes::rounded(box, tileRadius), accent.gradient(box, appearance));
        const QColor symbolInk = (selected ? Ink::onAccent() : Ink::secondary()).resolve(appearance);
        // Centred in the tile and raised by the current lift, which is 0 to 3 pixels.
        const QRectF symbol(box.center() - QPointF(symbolSide / 2, symbolSide / 2 + m_owner->symbolLift()),
                            QSizeF(symbolSide, symbolSide));
        Symbol::paint(painter, m_owner->m_area.symbol, symbol, symbolInk);
        if (!m_owner->m_area.busy)
            return;
        const QRectF track = stripRect(box);
        // On the accent fill the track is onAccent at 30% of its alpha; otherwise it uses the
        // control stroke.
        QColor trackInk = selected ? Ink::onAccent().resolve(appearance) : Surface::controlStroke().resolve(appearance);
        if (selected)
            trackInk.setAlphaF(trackInk.alphaF() * 0.3f);
        painter.fillPath(Shapes::capsule(track), trackInk);
        // An unknown kind gets only the track here; the dashes child moves over it.
        if (m_owner->m_area.busy->kind == AreaBusy::Kind::fraction) {
            const QColor fill = (selected ? Ink::onAccent() : accent.ink).resolve(appearance);
            painter.fillPath(Shapes::capsule(QRectF(track.topLeft(), QSizeF(m_owner->stripWidth(), track.height()))),
                             fill);
        }
    }

private:
    static Shadow shadowOf(QColor accentTop)
    {
        // The accent's alpha is set to 0.35, whatever it was.
        accentTop.setAlphaF(0.35f);
        return {accentTop, 6, {0, 2}};
    }

    AreaTile *m_owner;
};

// The initial lift and fill match the area's busy state, so nothing animates on creation; a fill
// without a fraction starts at the strip's height of 3.
AreaTile::AreaTile(const FlowArea &area, QWidget *parent)
    : QAbstractButton(parent)
    , m_area(area)
    , m_icon(new IconTile(this))
    , m_title(new TextBlock(area.title, titleFont(), Ink::secondary(), this))
    , m_bump(bump(m_icon, 1.12))
    , m_lift(new Transition(this, area.busy ? lift : 0))
    , m_fill(new Transition(this, area.busy && area.busy->kind == AreaBusy::Kind::fraction
                                      ? AreaSidebar::stripFill(area.busy->share)
                                      : strip.height()))
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each animation step repaints the icon tile.
    for (Transition *moving : {m_lift, m_fill})
        connect(moving, &Transition::valueChanged, m_icon, qOverload<>(&QWidget::update));
    // Old and new areas are equal here, so setArea only builds the dashes and count and lays out,
    // without animating or bumping.
    setArea(area);
}

void AreaTile::setArea(const FlowArea &area)
{
    // A copy of the previous area, needed for the comparisons below.
    const FlowArea old = m_area;
    m_area = area;
    const bool reduce = ReduceMotion::of(this).value();
    if (area.busy != old.busy) {
        m_lift->animateTo(area.busy ? lift : 0, Motion::snappy(reduce));
        // The fill animates only towards a fraction; other states keep the last width.
        if (area.busy && area.busy->kind == AreaBusy::Kind::fraction)
            m_fill->animateTo(AreaSidebar::stripFill(area.busy->share), Motion::snappy(reduce));
    }
    // Any change in the bump value pulses the icon, up to 1.12 times its size.
    if (area.bumps != old.bumps)
        m_bump->trigger();

    const bool unknown = area.busy && area.busy->kind == AreaBusy::Kind::unknown;
    if (unknown && !m_dashes) {
        m_dashes = new FlowDashes({0, 0.5}, {1, 0.5}, std::nullopt, 0.6, 3, m_icon);
        m_dashes->setGeometry(stripRect(m_icon->rect()).toAlignedRect());
        // The mask clips the dashes to the strip's capsule.
        m_dashes->setMask(QRegion(Shapes::capsule(QRectF(QPointF(), strip)).toFillPolygon().toPolygon()));
        m_dashes->show();
    } else if (!unknown && m_dashes) {
        delete m_dashes;
        m_dashes = nullptr;
    }

    m_title->setText(area.title);
    // A count shows only when it is 1 or more; it is created, updated in place, or deleted.
    if (showsCount() && !m_count) {
        m_count = new RollingNumber(*area.count, QString::number(*area.count), Font::smallNumber(), Ink::secondary(),
                                    this);
        m_count->show();
    } else if (showsCount()) {
        m_count->setValue(*area.count, QString::number(*area.count));
    } else if (m_count) {
        delete m_count;
        m_count = nullptr;
    }
    // Applies the selection colours to a count or dashes just created.
    setSelected(m_selected);
    arrange();
    m_icon->update();
}

QWidget *AreaTile::iconTile() const
{
    return m_icon;
}

void AreaTile::setSelected(bool selected)
{
    m_selected = selected;
    const DynamicColor ink = selected ? Ink::primary() : Ink::secondary();
    m_title->setInk(ink);
    if (m_count)
        m_count->setInk(ink);
    // The dashes use onAccent on the accent fill, otherwise the accent's ink.
    if (m_dashes)
        m_dashes->setColor(selected ? std::optional(Ink::onAccent()) : std::optional(accentOf(this).ink));
    m_icon->followSelection();
    m_icon->update();
}

qreal AreaTile::symbolLift() const
{
    return m_lift->value();
}

qreal AreaTile::stripWidth() const
{
    return m_fill->value();
}

bool AreaTile::showsCount() const
{
    return m_area.count && *m_area.count >= 1;
}

QString AreaTile::accessibleValue() const
{
    QStringList parts;
    // The busy phrase comes first, then the count phrase, joined by a comma.
    const QString busy = AreaSidebar::spoken(m_area.busy);
    if (!busy.isEmpty())
        parts.append(busy);
    if (showsCount() && !m_area.countSpoken.isEmpty())
        parts.append(m_area.countSpoken);
    return parts.join(QStringLiteral(", "));
}

void AreaTile::addAccessibleState(QAccessible::State &state) const
{
    state.selected = m_selected;
}

QSize AreaTile::sizeHint() const
{
    // This reads `m_beside` from the last arrange; with a count under the title the caption adds 1
    // pixel plus the count's height.
    const int caption = m_count && !m_beside ? m_title->heightForWidth(cellWidth) + 1 + m_count->sizeHint().height()
                                             : m_title->heightForWidth(cellWidth);
    // For example, a 15-pixel caption gives 4 + 32 + 3 + 15 + 4 = 58.
    return {cellWidth, padding + AreaSidebar::tile.height() + gap + caption + padding};
}

void AreaTile::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    arrange();
}

void AreaTile::paintEvent(QPaintEvent *)
{
    // The icon tile and the caption draw themselves; the ring goes round both.
    if (!FocusRing::shows(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::strokeRounded(painter, QRectF(rect()), tileRadius, accentOf(this).top.resolve(this), focusRingWidth);
}

void AreaTile::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // The accent is known once the tile sits in its window.
    setSelected(m_selected);
}

void AreaTile::arrange()
{
    // Centres the 64-wide cell and the icon in whatever width the layout gives.
    const int left = (width() - cellWidth) / 2;
    m_icon->move((width() - AreaSidebar::tile.width()) / 2, padding);
    const int top = padding + AreaSidebar::tile.height() + gap;
    m_beside = false;
    if (m_count) {
        const int titleWidth = int(std::ceil(naturalWidth(m_area.title, titleFont())));
        const QSize count = m_count->sizeHint();
        // The count goes beside the title when both fit; a 40-pixel title and a 12-pixel count
        // need 55 ≤ 64 and are centred from left + 4.
        m_beside = titleWidth + gap + count.width() <= cellWidth;
        if (m_beside) {
            m_title->setMaximumLines(1);
            const int x = left + (cellWidth - titleWidth - gap - count.width()) / 2;
            const int height = m_title->heightForWidth(titleWidth);
            m_title->setGeometry(x, top, titleWidth, height);
            // The count is aligned to the title's bottom.
            m_count->setGeometry(x + titleWidth + gap, top + height - count.height(), count.width(), count.height());
        } else {
            m_title->setMaximumLines(2);
            const int height = m_title->heightForWidth(cellWidth);
            m_title->setGeometry(left, top, cellWidth, height);
            // When stacked, the title may wrap to two lines and the count is centred 1 pixel below
            // it.
            m_count->setGeometry(left + (cellWidth - count.width()) / 2, top + height + 1, count.width(),
                                 count.height());
        }
    } else {
        m_title->setMaximumLines(2);
        m_title->setGeometry(left, top, cellWidth, m_title->heightForWidth(cellWidth));
    }
    // The hinted height depends on `m_beside` and the caption height, so the layout must ask
    // again.
    updateGeometry();
}

bool AreaTile::event(QEvent *event)
{
    // ReturnKey::pressButton gets the first look at every event; only events it doesn't take reach
    // the button's own handling.
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
