/*
 * Builds a fixed-width card that reports a result: a round outcome icon, a title, optional preview
 * and detail lines, an optional folder button and up to two action buttons. With actions,
 * KeyClaims bind Escape and Return to the buttons, enabled only while the focus is inside the
 * card, and CardFocus is given the Return button. The card paints its own gradient surface and
 * accent glow, and a shadow behind it through Modifiers. letGo releases the focus and the key
 * claims, and the title is announced when the card is shown.
 */
#include "HarbrixUI/windows/NoticeCard.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/motion/CheckDraw.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/windows/CardFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace HarbrixUI {

namespace {

constexpr qreal symbolPoints = 14;
constexpr qreal folderSymbolSide = 12;
constexpr qreal folderSpacing = 4;

// A done card shows the caller's symbol, or an empty name when none was given, which makes
// NoticeIcon draw a check instead; failed and locked use fixed symbols.
QString symbolName(NoticeOutcome outcome, const std::optional<QString> &symbol)
{
    switch (outcome) {
    case NoticeOutcome::done: return symbol.value_or(QString());
    case NoticeOutcome::failed: return QStringLiteral("exclamationmark.triangle.fill");
    case NoticeOutcome::locked: return QStringLiteral("lock.fill");
    }
    return {};
}

// The round symbol at the card's leading edge; it only decorates.
class NoticeIcon final : public QWidget, public AccessibleControl
{
public:
    NoticeIcon(NoticeOutcome outcome, const QString &symbol, QWidget *parent)
        : QWidget(parent)
        , m_outcome(outcome)
        , m_symbol(symbol)
    {
        setFixedSize(int(NoticeCard::iconSide), int(NoticeCard::iconSide));
        // An empty symbol gets a CheckDraw child covering the whole icon, and paintEvent then
        // draws nothing itself.
        if (symbol.isEmpty()) {
            auto *check = new CheckDraw(NoticeCard::iconSide, this);
            check->setGeometry(rect());
        }
        Modifiers::Part part;
        // This shadow only measures how far the drawing reaches outside the widget; the glow
        // painted behind uses the same blur and offset, so it fits in that reach.
        const Shadow reachOf{Qt::black, 6, {0, 2}};
        part.reach = reachOf.reach();
        part.behind = [this](QPainter &painter, const QRectF &rect) {
            // Only a done icon glows, in its accent at 35% alpha.
            if (m_outcome != NoticeOutcome::done)
                return;
            QColor glow = accentOf(this).top.resolve(this);
            glow.setAlphaF(0.35f);
            QPainterPath disc;
            disc.addEllipse(rect);
            Shadow{glow, 6, {0, 2}}.paint(painter, disc);
        };
        part.over = [this](QPainter &painter, const QRectF &rect) {
            painter.setRenderHint(QPainter::Antialiasing);
            // The white rim is brighter on a done icon: 0.3 against 0.1 alpha.
            Shapes::strokeCircle(painter, rect, colorFromHex(0xFFFFFF, m_outcome == NoticeOutcome::done ? 0.3 : 0.1),
                                 1);
        };
        Modifiers::of(this)->set(this, part);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_symbol.isEmpty())
            return;
        const Appearance appearance = appearanceOf(this);
        const bool done = m_outcome == NoticeOutcome::done;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath disc;
        disc.addEllipse(box);
        // A done icon fills the disc with the accent gradient and draws the symbol in on-accent
        // ink; other outcomes use the control surface and secondary ink.
        if (done)
            painter.fillPath(disc, accentOf(this).gradient(box, appearance));
        else
            painter.fillPath(disc, Surface::control().resolve(appearance));
        // The symbol is a 14-point square centred in the disc.
        const QRectF symbol(box.center() - QPointF(symbolPoints / 2, symbolPoints / 2),
                            QSizeF(symbolPoints, symbolPoints));
        Symbol::paint(painter, m_symbol, symbol, (done ? Ink::onAccent() : Ink::secondary()).resolve(appearance));
    }

private:
    NoticeOutcome m_outcome;
    QString m_symbol;
};

// The button that reveals the result's folder: its name beside a folder.
class FolderButton final : public QAbstractButton, public AccessibleControl
{
public:
    FolderButton(const QString &name, QWidget *parent)
        : QAbstractButton(parent)
    {
        FocusRing::watch(this);
        setText(name);
        // The tooltip and accessible label both phrase the name as showing its folder, while only
        // the bare name is painted.
        setToolTip(HarbrixKit::Copy::Doing::showFolder(name));
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(labelFont());
        // Width is the 12-point folder, 4 points of space and the label's advance; height is the
        // larger of the folder and the line. E.g. a label 60.4 wide gives ceil(76.4) = 77.
        const qreal width = folderSymbolSide + folderSpacing + metrics.horizontalAdvance(text());
        return QSizeF(std::ceil(width), std::ceil(std::max(folderSymbolSide, metrics.height()))).toSize();
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return HarbrixKit::Copy::Doing::showFolder(text()); }

    static QFont labelFont()
    {
        QFont font = Font::captionText();
        font.setWeight(QFont::Medium);
        return font;
    }

protected:
    bool event(QEvent *event) override
    {
        // ReturnKey::pressButton sees each event first; if it takes the event, the button's own
        // handling is skipped.
        return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const QColor ink = accentOf(this).ink.resolve(this);
        QPainter painter(this);
        const QRectF symbol(0, (height() - folderSymbolSide) / 2, folderSymbolSide, folderSymbolSide);
        Symbol::paint(painter, QStringLiteral("folder"), symbol, ink);
        painter.setFont(labelFont());
        painter.setPen(ink);
        const QRectF room(symbol.right() + folderSpacing, 0, width() - symbol.right() - folderSpacing, height());
        // The label is elided on the right when the button is narrower than its hint.
        const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(room.width()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // The ring is a 1.5-point accent stroke around the whole button, drawn only while
        // FocusRing says it shows.
        if (FocusRing::shows(this)) {
            painter.setRenderHint(QPainter::Antialiasing);
            Shapes::strokeRounded(painter, QRectF(rect()), 3, accentOf(this).top.resolve(this), 1.5);
        }
    }
};

QFont previewFont()
{
    return Font::system(12.5);
}

} // namespace

// mid(0, 2) drops actions beyond the second, so at most two buttons are made. The width is rounded
// and fixed, and the height follows it through height-for-width.
NoticeCard::NoticeCard(NoticeOutcome outcome, const std::optional<QString> &symbol, const QString &title,
                       const std::optional<QString> &preview, const std::optional<QString> &detail,
                       const std::optional<Folder> &folder, const QList<Action> &actions, qreal width,
                       QWidget *parent)
    : QWidget(parent)
    , m_outcome(outcome)
    , m_symbol(symbol)
    , m_title(title)
    , m_actions(actions.mid(0, 2))
{
    AccessibleControl::installAccessibility();
    setFixedWidth(int(std::round(width)));
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    auto *main = new QHBoxLayout;
    main->setSpacing(12);
    main->addWidget(new NoticeIcon(outcome, symbolName(outcome, symbol), this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_titleText = new TextBlock(title, Font::title13(), Ink::primary(), this);
    // Title, preview and detail each wrap to at most two lines.
    m_titleText->setMaximumLines(2);
    texts->addWidget(m_titleText);
    if (preview) {
        m_previewText = new TextBlock(*preview, previewFont(), Ink::secondary(), this);
        m_previewText->setMaximumLines(2);
        texts->addWidget(m_previewText);
    }
    if (detail) {
        auto *detailText = new TextBlock(*detail, Font::captionText(), Ink::tertiary(), this);
        detailText->setMaximumLines(2);
        texts->addWidget(detailText);
    }
    if (folder) {
        m_folderButton = new FolderButton(folder->name, this);
        // The folder's open closure is captured by value; an empty one makes the button do
        // nothing.
        connect(m_folderButton, &QAbstractButton::clicked, this, [open = folder->open] {
            if (open)
                open();
        });
        texts->addWidget(m_folderButton, 0, Qt::AlignLeft);
    }
    main->addLayout(texts, 1);
    column->addLayout(main);

    if (!m_actions.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addStretch();
        for (const Action &action : std::as_const(m_actions)) {
            auto *button = new PillButton(action.title, {.prominent = action.prominent, .large = false}, this);
            connect(button, &QAbstractButton::clicked, this, [run = action.run] {
                if (run)
                    run();
            });
            row->addWidget(button);
            m_buttons.append(button);
        }
        column->addLayout(row);

        // Return presses the prominent button, or the first; Escape the
        // other one, or the only one.
        const bool lastLeads = m_actions.size() == 2 && m_actions.last().prominent && !m_actions.first().prominent;
        // E.g. [Cancel, Save prominent] makes lastLeads true: Return clicks Save and Escape clicks
        // Cancel. With [Save prominent, Cancel], Return clicks the first and Escape the last; with
        // a single action, both keys click the same button.
        QAbstractButton *returns = lastLeads ? m_buttons.last() : m_buttons.first();
        QAbstractButton *escapes = lastLeads ? m_buttons.first() : m_buttons.last();
        // CardFocus is handed the Return button; letGo later asks it to give the focus back.
        m_focus = new CardFocus(this, returns);
        // No question: the window's other keys and menus go on working.
        m_claims = {new KeyClaim(this, KeyClaim::Rank::offer, {QKeySequence(Qt::Key_Escape)},
                                 [escapes] { escapes->click(); }),
                    new KeyClaim(this, KeyClaim::Rank::offer,
                                 {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                 [returns] { returns->click(); })};
        // The screen under the card goes on working: once the person puts
        // the focus there, the keys go with it.
        const auto follow = [this] {
            QWidget *focused = QApplication::focusWidget();
            const bool inside = focused && isAncestorOf(focused);
            for (KeyClaim *claim : std::as_const(m_claims))
                claim->setEnabled(inside);
        };
        connect(qApp, &QApplication::focusChanged, this, follow);
        // Run once now, since focusChanged fires only on a later change: the claims start enabled
        // only if the focus is already inside the card.
        follow();
    }

    Modifiers::Part part;
    // This shadow only measures the reach of the card shadow (18 blur, 8-point drop); the one
    // painted behind is darker in the dark appearance, 0.45 against 0.16 alpha.
    const Shadow reachOf{Qt::black, 18, {0, 8}};
    part.reach = reachOf.reach();
    part.behind = [this](QPainter &painter, const QRectF &rect) {
        const bool dark = appearanceOf(this) == Appearance::dark;
        Shadow{colorFromHex(0x000000, dark ? 0.45 : 0.16), 18, {0, 8}}.paint(painter,
                                                                          Shapes::rounded(rect, cornerRadius));
    };
    Modifiers::of(this)->set(this, part);
}

NoticeCard::~NoticeCard()
{
    // Its buttons let go of the focus as they go, after this card's members
    // are gone: its focus follower must not hear of that.
    disconnect(qApp, nullptr, this, nullptr);
}

// None when the outcome is done and no symbol was given, the case in which the icon draws a check.
std::optional<QString> NoticeCard::shownSymbol() const
{
    const QString name = symbolName(m_outcome, m_symbol);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// After letGo the card answers no keys: the claims are disabled and dropped from m_claims, so the
// focus follower has none left to turn back on.
void NoticeCard::letGo()
{
    if (m_focus)
        m_focus->giveBack();
    for (KeyClaim *claim : std::as_const(m_claims))
        claim->setEnabled(false);
    m_claims.clear();
}

void NoticeCard::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    const bool dark = appearance == Appearance::dark;
    const QRectF area(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Shapes::rounded(area, cornerRadius);
    // Clipped to the rounded shape so the fills stay inside the corners; clipping is turned off
    // before the strokes so they are not cut by it.
    painter.setClipPath(shape);

    // Nothing blurs behind windows here, so the surface is always opaque.
    QLinearGradient surface(area.topLeft(), area.bottomLeft());
    surface.setColorAt(0, Surface::windowTop().resolve(appearance));
    surface.setColorAt(1, Surface::windowBottom().resolve(appearance));
    painter.fillRect(area, surface);

    QColor glow = accentOf(this).top.resolve(appearance);
    glow.setAlphaF(dark ? 0.22f : 0.14f);
    QColor clear = glow;
    clear.setAlphaF(0);
    constexpr qreal glowStart = 2;
    constexpr qreal glowEnd = 220;
    // A radial glow centred on the top edge, 8% in from the left, with a 220-point radius: full
    // glow alpha out to 2 points, then fading to clear at 220.
    QRadialGradient light(QPointF(area.width() * 0.08, 0), glowEnd);
    light.setColorAt(0, glow);
    light.setColorAt(glowStart / glowEnd, glow);
    light.setColorAt(1, clear);
    painter.fillRect(area, light);

    painter.setClipping(false);
    Shapes::strokeRounded(painter, area, cornerRadius, Surface::cardStroke().resolve(appearance), 1);
    QColor highlight = Surface::cardHighlight().resolve(appearance);
    // The rim is the card highlight at 60% of its alpha, fading from the top edge to the card's
    // middle, stroked over the plain outline.
    highlight.setAlphaF(highlight.alphaF() * 0.6f);
    QColor highlightClear = highlight;
    highlightClear.setAlphaF(0);
    QLinearGradient rim(area.topLeft(), QPointF(area.left(), area.center().y()));
    rim.setColorAt(0, highlight);
    rim.setColorAt(1, highlightClear);
    Shapes::strokeRounded(painter, area, cornerRadius, rim, 1);
}

void NoticeCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock is no new appearance.
    if (!event->spontaneous() && !isOffscreen(this))
        Announce::say(m_title);
}

} // namespace HarbrixUI
