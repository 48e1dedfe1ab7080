/*
 * Draws one gallery entry as a pressable tile with its icon over its name, and reports pointer
 * hover to the shared model, which the grid reads back to light cells and fill the description
 * line. The icon comes from the model's plate images and is rescaled only when the plate or the
 * screen's pixel ratio changes. A Transition driven by pressed and released animates the press,
 * repainting on each step.
 */
#include "Tarvock/windows/GalleryCell.h"

#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QPainter>

#include <cmath>

namespace Tarvock {

using namespace HarbrixUI;

namespace {

// The label's opacity and scale at a full press; paintEvent blends toward them by the press
// amount, so at 0.5 the opacity is 0.925 and the scale 0.985.
constexpr qreal pressedOpacity = 0.85;
constexpr qreal pressedScale = 0.97;

// One caption line's height, used both for the fixed cell height and for stepping the drawn name
// lines, so the two agree.
qreal nameLineHeight()
{
    return QFontMetricsF(Font::captionText()).lineSpacing();
}

} // namespace

GalleryCell::GalleryCell(TarvockModel *model, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
    , m_press(new Transition(this))
{
    installAccessibility();
    // The grid's sheet holds the keyboard focus, so a click or Tab never gives it to a cell.
    setFocusPolicy(Qt::NoFocus);
    // Fixed once from sizeHint, so every cell takes the same space in the grid.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1, Motion::press()); });
    connect(this, &QAbstractButton::released, this, [this] { m_press->animateTo(0, Motion::press()); });
    connect(m_press, &Transition::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copied first: starting leaves the screen this cell is on.
        const SiteAppCore::GalleryPack::Entry entry = m_entry;
        m_model->startFromGalleryEntry(entry);
    });
}

int GalleryCell::cellHeight()
{
    // With a caption line spacing of 15.5, the two name lines take ceil(31) = 31, and the cell is
    // 8 + 40 + 4 + 31 + 8 = 91 high.
    return padding + iconSide + gap + int(std::ceil(nameLines * nameLineHeight())) + padding;
}

QSize GalleryCell::sizeHint() const
{
    return {labelWidth, cellHeight()};
}

void GalleryCell::setEntry(const SiteAppCore::GalleryPack::Entry &entry)
{
    // An unchanged entry skips the repaint.
    if (entry == m_entry)
        return;
    // Only a different id drops the cached icon; the same id with changed fields keeps it, and
    // icon() still rescales if the plate image itself was replaced.
    const bool other = entry.id != m_entry.id;
    m_entry = entry;
    if (other) {
        m_icon = QPixmap();
        m_iconSource = 0;
    }
    update();
}

void GalleryCell::setFocusShown(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

bool GalleryCell::showsOutline() const
{
    return m_focused && isActiveWindow();
}

bool GalleryCell::isLit() const
{
    // Lit follows the model's hover rather than this widget's own, so a cell focused through the
    // grid, which sets the hover, lights too.
    return m_model->galleryHover() == m_entry.id;
}

QStringList GalleryCell::nameLinesShown() const
{
    // Uses the same width and line count that cellHeight reserves room for.
    return wrappedLines(m_entry.name, Font::captionText(), labelWidth, nameLines);
}

qreal GalleryCell::pressAmount() const
{
    return m_press->value();
}

QString GalleryCell::accessibleLabel() const
{
    // Read as the name and the shown address joined by a comma; the hint carries the entry's line.
    return SiteAppCore::TarvockWords::joinedWithComma(m_entry.name, SiteAppCore::displayAddress(m_entry.address));
}

QPixmap GalleryCell::icon(qreal ratio)
{
    // Without a plate for this id the pixmap is null and paintEvent draws no icon; the grid
    // repaints cells when the plates change.
    const QImage plate = m_model->galleryPlates().value(m_entry.id);
    if (plate.isNull())
        return {};
    // A replaced plate has a new cacheKey, and a move to a screen with another ratio fails the
    // compare; either one rescales. At ratio 2 the 40-point icon becomes 80 by 80 device pixels,
    // at 1.5 it becomes 60.
    if (plate.cacheKey() != m_iconSource || !qFuzzyCompare(m_icon.devicePixelRatio(), ratio)) {
        const int side = int(std::ceil(iconSide * ratio));
        m_icon = QPixmap::fromImage(plate.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_icon.setDevicePixelRatio(ratio);
        m_iconSource = plate.cacheKey();
    }
    return m_icon;
}

void GalleryCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    // The lit fill and the ring are drawn before the press opacity and transform are set, so they
    // neither fade nor shrink.
    if (isLit())
        painter.fillPath(Shapes::rounded(area, cornerRadius), Surface::control().resolve(this));
    if (showsOutline())
        Shapes::strokeRounded(painter, area, cornerRadius, accentOf(this).ink.resolve(this), outlineWidth);

    // Only the label takes the press: it fades and, unless motion is
    // reduced, shrinks a little about its centre.
    const qreal pressed = m_press->value();
    painter.setOpacity(1 - (1 - pressedOpacity) * pressed);
    if (!ReduceMotion::of(this).value() && pressed > 0) {
        const qreal scale = 1 - (1 - pressedScale) * pressed;
        // Translating to the centre, scaling, then translating back shrinks the label about the
        // cell's centre rather than its top-left corner.
        painter.translate(area.center());
        painter.scale(scale, scale);
        painter.translate(-area.center());
    }
    const QRectF iconArea((width() - iconSide) / 2.0, padding, iconSide, iconSide);
    if (const QPixmap drawn = icon(painter.device()->devicePixelRatioF()); !drawn.isNull())
        painter.drawPixmap(iconArea, drawn, QRectF(drawn.rect()));

    painter.setFont(Font::captionText());
    painter.setPen(Ink::primary().resolve(this));
    const qreal lineHeight = nameLineHeight();
    // Lines stack at the caption line height from just under the icon, each centred across the
    // full cell width.
    qreal top = iconArea.bottom() + gap;
    for (const QString &line : nameLinesShown()) {
        painter.drawText(QRectF(0, top, width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        top += lineHeight;
    }
}

void GalleryCell::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // The hover lives in the model so the description line and the other cells can follow it.
    m_model->setGalleryHover(m_entry.id);
}

void GalleryCell::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    // The pointer may already have lit the next cell.
    if (m_model->galleryHover() == m_entry.id)
        m_model->setGalleryHover(std::nullopt);
}

} // namespace Tarvock
