/*
 * Builds the undo card as a row: the turn-back symbol, the note's text and an Undo pill button. It
 * is painted as a rounded card with a vertical window gradient, a stroke and a drop shadow. The
 * shadow is drawn behind the widget through a Modifiers part, and the height follows the layout
 * for a given width so the owner can size the card.
 */
#include "HarbrixUI/flows/UndoLineView.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QHBoxLayout>
#include <QPainter>

namespace HarbrixUI {

namespace {

constexpr qreal radius = 18;
constexpr int symbolSide = 13;

Shadow cardShadow(Appearance appearance)
{
    // Black at 0.4 opacity in the dark appearance and 0.14 otherwise; every other value is the
    // same in both.
    return {colorFromHex(0x000000, appearance == Appearance::dark ? 0.4 : 0.14), 14, {0, 6}};
}

class TurnBack final : public QWidget
{
public:
    explicit TurnBack(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(symbolSide, symbolSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Symbol::paint(painter, QStringLiteral("arrow.uturn.backward"), rect(), accentOf(this).ink.resolve(this));
    }
};

} // namespace

UndoLineView::UndoLineView(const QString &text, std::function<void()> undo, QWidget *parent)
    : QWidget(parent)
{
    AccessibleControl::installAccessibility();
    setMaximumWidth(maximumWidth);
    auto *row = new QHBoxLayout(this);
    // The left margin is wider than the others, giving the symbol more room than the button gets
    // on the right.
    row->setContentsMargins(int(Space::l), int(Space::s), int(Space::s), int(Space::s));
    row->setSpacing(int(Space::m));
    row->addWidget(new TurnBack(this));
    m_text = new TextBlock(text, Font::body13(), Ink::primary(), this);
    m_text->setMaximumLines(2);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // The layout already adds its m-spacing before the next item, so this spacer of s minus m
    // leaves a gap of just s before the button.
    row->addSpacing(int(Space::s) - row->spacing());
    m_undo = new PillButton(HarbrixKit::Copy::Doing::undo(), {}, this);
    row->addWidget(m_undo);
    // The lambda keeps its own copy of undo, so the button calls the closure it was given although
    // the view stores none.
    connect(m_undo, &QAbstractButton::clicked, this, [undo] { undo(); });

    Modifiers::Part part;
    // The room kept for the shadow comes from the dark shadow, whose values differ from the light
    // one only in opacity, so the room stays the same in either appearance.
    part.reach = cardShadow(Appearance::dark).reach();
    part.behind = [this](QPainter &painter, const QRectF &rect) {
        // The appearance is looked up at each paint, so the shadow follows a switch between light
        // and dark.
        cardShadow(appearanceOf(this)).paint(painter, Shapes::rounded(rect, radius));
    };
    Modifiers::of(this)->set(this, part);
}

int UndoLineView::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QString UndoLineView::accessibleLabel() const
{
    return m_text->text();
}

void UndoLineView::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, Surface::windowTop().resolve(appearance));
    fill.setColorAt(1, Surface::windowBottom().resolve(appearance));
    painter.fillPath(Shapes::rounded(area, radius), fill);
    Shapes::strokeRounded(painter, area, radius, Surface::cardStroke().resolve(appearance), 1);
}

} // namespace HarbrixUI
