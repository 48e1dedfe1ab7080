/*
 * Builds a centred column holding a decorative illustration, a heading, a secondary line and an
 * optional pill button. The illustration paints an accent tile with a shadow, a rim and a symbol.
 * Through a Modifiers part, it also paints a radial glow whose frame is taller than the widget.
 * Equal stretches above and below keep the content centred in any extra height.
 */
#include "HarbrixUI/windows/EmptyState.h"

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

// The glow frame is 160×120, while the illustration is 160×96.
constexpr QSizeF glowSize(160, 120);
constexpr qreal illustrationHeight = 96;
constexpr qreal tileSide = 58;
constexpr qreal tileRadius = 16;
constexpr qreal symbolSide = 26;

// The symbol on its accent tile over a soft glow; it only decorates.
class Illustration final : public QWidget, public AccessibleControl
{
public:
    Illustration(const QString &symbol, QWidget *parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        setFixedSize(int(glowSize.width()), int(illustrationHeight));
        // The glow's frame is taller than the illustration and spills over.
        const qreal spill = (glowSize.height() - illustrationHeight) / 2;
        Modifiers::Part part;
        // The reach tells Modifiers about those 12 points, so the glow is not clipped at the
        // widget's edges.
        part.reach = QMarginsF(0, spill, 0, spill);
        part.behind = [this](QPainter &painter, const QRectF &rect) {
            // The glow frame is centred on the widget's own centre.
            const QRectF frame(rect.center() - QPointF(glowSize.width() / 2, glowSize.height() / 2), glowSize);
            QColor glow = accentOf(this).top.resolve(this);
            glow.setAlphaF(0.3f);
            QColor clear = glow;
            clear.setAlphaF(0);
            // The glow stays solid at 30% alpha out to radius 2, then fades to clear at radius 70.
            constexpr qreal start = 2;
            constexpr qreal end = 70;
            QRadialGradient light(frame.center(), end);
            light.setColorAt(0, glow);
            light.setColorAt(start / end, glow);
            light.setColorAt(1, clear);
            painter.fillRect(frame, light);
        };
        Modifiers::of(this)->set(this, part);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Appearance appearance = appearanceOf(this);
        const Accent accent = accentOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 58-point tile is centred in the 160×96 widget.
        const QRectF tile(QRectF(rect()).center() - QPointF(tileSide / 2, tileSide / 2), QSizeF(tileSide, tileSide));
        const QPainterPath shape = Shapes::rounded(tile, tileRadius);
        QColor glow = accent.top.resolve(appearance);
        glow.setAlphaF(0.35f);
        // The tile's shadow is the accent colour at 35% alpha, with radius 8, dropped 2 points.
        Shadow{glow, 8, {0, 2}}.paint(painter, shape);
        painter.fillPath(shape, accent.gradient(tile, appearance));
        Shapes::strokeRounded(painter, tile, tileRadius, colorFromHex(0xFFFFFF, 0.3), 1);
        // The 26-point symbol is centred in the tile.
        const QRectF symbol(tile.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide));
        Symbol::paint(painter, m_symbol, symbol, Ink::onAccent().resolve(appearance));
    }

private:
    QString m_symbol;
};

} // namespace

EmptyState::EmptyState(const QString &symbol, const QString &title, const QString &line,
                       const std::optional<Action> &action, bool prominent, QWidget *parent)
    : QWidget(parent)
    , m_title(new TextBlock(title, Font::headline15(), Ink::primary(), this))
    , m_line(new TextBlock(line, Font::body13(), Ink::secondary(), this))
{
    AccessibleControl::installAccessibility();
    // The widget expands across any width it is given, and the stretches centre the column.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    // A compact column, centred: height beyond its own goes above and below.
    column->addStretch(1);
    column->addWidget(new Illustration(symbol, this), 0, Qt::AlignHCenter);

    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setHeading(true);
    column->addSpacing(8);
    column->addWidget(m_title);

    m_line->setAlignment(Qt::AlignHCenter);
    // The line's width is capped so long text wraps into a narrow centred block.
    m_line->setMaximumWidth(int(lineMaximumWidth));
    column->addSpacing(4);
    column->addWidget(m_line, 0, Qt::AlignHCenter);

    if (action) {
        m_button = new PillButton(action->title, {.prominent = prominent, .large = false}, this);
        // The callback is captured by value, so the button no longer needs the Action. An empty
        // callback is skipped.
        connect(m_button, &QAbstractButton::clicked, this, [run = action->run] {
            if (run)
                run();
        });
        // The gaps run 8 before the title, 4 before the line and 16 before the button.
        column->addSpacing(16);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    // This matches the leading stretch, so extra height splits evenly above and below.
    column->addStretch(1);
}

} // namespace HarbrixUI
