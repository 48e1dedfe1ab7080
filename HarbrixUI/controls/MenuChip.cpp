/*
 * A capsule-shaped button that shows the selected option next to a chevron; a click builds a fresh
 * menu and pops it up through the MenuOpener. Options are numbered by one running index across all
 * sections, so the selection, the disabled predicate and the checkmark all share that index.
 * Choosing an item sets the selection and then emits chosen.
 */
#include "HarbrixUI/controls/MenuChip.h"

#include "HarbrixUI/controls/MenuOpener.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"

#include <QMenu>
#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

QFont chipFont()
{
    QFont font = Font::button12();
    font.setWeight(QFont::DemiBold);
    return font;
}

// The chosen item's "checkmark", in the menu's text colour.
QIcon checkmark(const QMenu *menu)
{
    // Drawn at twice the size with a device pixel ratio of 2, so the 16-point icon stays sharp;
    // the symbol fills the middle 10 by 10.
    constexpr int side = 16;
    constexpr qreal ratio = 2;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbol::paint(painter, QStringLiteral("checkmark"), QRectF(3, 3, side - 6, side - 6),
                  menu->palette().color(QPalette::Text));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// A null disabled predicate is replaced by one that enables every item, so makeMenu can call it
// without checking.
MenuChip::MenuChip(const QString &title, const QList<Section> &sections, int selected, Disabled disabled,
                   QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_sections(sections)
    , m_selected(selected)
    , m_disabled(disabled ? std::move(disabled) : [](int) { return false; })
    , m_opener(new MenuOpener(this))
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    // Flattening in section order produces the same index that makeMenu and open count by.
    for (const Section &section : sections)
        m_labels += section.labels;
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &MenuChip::open);
}

MenuChip::MenuChip(const QString &title, const QStringList &options, int selected, QWidget *parent)
    : MenuChip(title, {Section{std::nullopt, options}}, selected, {}, parent)
{}

void MenuChip::setSelectedIndex(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    updateGeometry();
    update();
    emit selectedIndexChanged(index);
}

QString MenuChip::selectedLabel() const
{
    // QList::value returns an empty label for an out-of-range index, such as -1.
    return m_labels.value(m_selected);
}

QMenu *MenuChip::makeMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    MenuPalette::follow(menu);
    // An empty first section leaves its divider at the top, which Qt would
    // drop; a little room above keeps it apart from the menu's frame.
    menu->setSeparatorsCollapsible(false);
    menu->setContentsMargins(0, 4, 0, 4);
    const QIcon tick = checkmark(menu);
    int index = 0;
    for (qsizetype number = 0; number < m_sections.size(); ++number) {
        const Section &section = m_sections.at(number);
        // Dividers stand only between sections, an empty one's included.
        if (number > 0)
            menu->addSeparator();
        // A section with a title but no labels shows no heading, only its divider.
        if (section.title && !section.labels.isEmpty())
            menu->addSection(*section.title);
        for (const QString &label : section.labels) {
            // The chosen item shows a checkmark; the others are plain text,
            // not unticked boxes.
            QAction *item = index == m_selected ? menu->addAction(tick, label) : menu->addAction(label);
            item->setEnabled(!m_disabled(index));
            // The chip is the connection's context, so the connection is dropped if the chip is
            // destroyed first; const_cast is needed because makeMenu is const while the item
            // changes the chip.
            connect(item, &QAction::triggered, this, [chip = const_cast<MenuChip *>(this), index] {
                chip->setSelectedIndex(index);
                emit chip->chosen(index);
            });
            ++index;
        }
    }
    return menu;
}

QSize MenuChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // The width is the label's width plus padding on both sides, the chevron and three spacings.
    // The text rectangle in paintEvent leaves only two spacings before the chevron, so the extra
    // spacing is slack that keeps the label from being elided at the hinted width.
    const qreal width = 2 * padding + metrics.horizontalAdvance(selectedLabel()) + 3 * spacing + chevronSide;
    return QSizeF(std::ceil(width), std::max(minimumHeight, std::ceil(metrics.height()))).toSize();
}

QSize MenuChip::minimumSizeHint() const
{
    // This leaves room for padding, chevron and spacings with no label at all, so a chip at this
    // width elides the whole label.
    return {int(2 * padding + 3 * spacing + chevronSide), int(minimumHeight)};
}

void MenuChip::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    painter.fillPath(Shapes::capsule(capsule), Surface::control().resolve(appearance));
    Shapes::strokeCapsule(painter, capsule, Surface::controlStroke().resolve(appearance), 1);
    if (FocusRing::shows(this))
        Shapes::strokeCapsule(painter, capsule, accentOf(this).top.resolve(appearance), 1.5);

    const QRectF chevron(width() - padding - chevronSide, (height() - chevronSide) / 2, chevronSide, chevronSide);
    Symbol::paint(painter, QStringLiteral("chevron.up.chevron.down"), chevron, Ink::tertiary().resolve(appearance));

    painter.setFont(chipFont());
    painter.setPen(Ink::primary().resolve(appearance));
    const QRectF text(padding, 0, chevron.left() - 2 * spacing - padding, height());
    const QString shown = painter.fontMetrics().elidedText(selectedLabel(), Qt::ElideRight, int(text.width()));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

bool MenuChip::hitButton(const QPoint &pos) const
{
    // Hit testing follows the capsule rather than the rectangle, so clicks in the corners miss;
    // the half-point offset tests each pixel's centre.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void MenuChip::open()
{
    QMenu *menu = makeMenu(this);
    // Each menu deletes itself once closed, since open builds a new one on every call.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard the menu starts on the chosen value, as it would
    // under the pointer on the chip.
    QAction *chosen = nullptr;
    int index = 0;
    // Headings added with addSection are separator actions too, so skipping separators counts only
    // the option items, in the same order as makeMenu.
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        if (index++ == m_selected)
            chosen = item;
    }
    m_opener->popUp(menu, chosen);
}

bool MenuChip::event(QEvent *event)
{
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
