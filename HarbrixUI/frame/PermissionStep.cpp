/*
 * Builds the onboarding view for one privacy permission and the row of path capsules it shows. The
 * constructor lays out the fixed parts once: the badge, the title, the reason and the instruction
 * card. The parts that depend on the grant are torn down and rebuilt by rebuildState each time
 * setGranted changes the value: the stuck note at the card's end and the row of status and
 * buttons. The small private widgets resolve their theme colours at each paint. Focus events and
 * the FocusRing watcher both lead to updateFocusRing, which draws the ring over the instruction
 * card instead of the step.
 */
#include "HarbrixUI/frame/PermissionStep.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/PulseDot.h"
#include "HarbrixUI/windows/Card.h"

#include <QHBoxLayout>

#include <cmath>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace HarbrixUI {

namespace {

namespace PermissionCopy = HarbrixKit::Copy::Permission;

// Diameter of the badge disc. The Badge widget adds 12 points on every side of it for the shadow.
constexpr qreal badgeSide = 60;
constexpr qreal reasonWidth = 420;
constexpr qreal focusRingWidth = 2;

// Returns a copy of the colour with only its alpha replaced, for example the accent at 0.14 for
// the last crumb's fill.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The permission's symbol on an accent disc; it only decorates.
class Badge final : public QWidget, public AccessibleControl
{
public:
    // 60 + 24 gives an 84 by 84 widget. The disc is painted at offset 12, which leaves 12 points
    // on each side.
    Badge(const QString &symbol, QWidget *parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        // Room for the shadow around the disc.
        setFixedSize(int(badgeSide) + 24, int(badgeSide) + 24);
    }

    // The Graphic role combined with the invisible state keeps screen readers from announcing the
    // badge.
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Accent accent = accentOf(this);
        const QRectF disc(QPointF(12, 12), QSizeF(badgeSide, badgeSide));
        QPainterPath circle;
        circle.addEllipse(disc);
        // The order matters: the shadow goes first so the disc covers its inner part, then the
        // gradient fill, then a 30% white rim inset half a point so the 1-point pen stays inside
        // the disc, and the glyph last.
        Shadow::glowSoft(accent.top.resolve(this)).paint(painter, circle);
        painter.fillPath(circle, accent.gradient(disc, appearanceOf(this)));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.3f), 1));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        const qreal glyph = 26;
        // The 26-point glyph is centred on the disc. The centre at (42, 42) gives the square from
        // (29, 29) to (55, 55).
        Symbol::paint(painter, m_symbol, QRectF(disc.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                      Ink::onAccent().resolve(this));
    }

private:
    QString m_symbol;
};

// One capsule of the path; the last one is drawn in the accent.
class Crumb final : public QWidget
{
public:
    // The font is stored so that sizing and painting measure the same text. Only the last crumb is
    // DemiBold.
    Crumb(const QString &text, bool last, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
        , m_last(last)
        , m_font(Font::system(12, last ? QFont::DemiBold : QFont::Medium))
    {
        const QSizeF size = QFontMetricsF(m_font).size(Qt::TextSingleLine, text);
        // Adds 9 points of padding on each side and 4 above and below, then rounds up. For
        // example, a 40.3 by 15 text gives a 59 by 23 crumb.
        setFixedSize(int(std::ceil(size.width() + 18)), int(std::ceil(size.height() + 8)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Accent accent = accentOf(this);
        // Inset half a point so the 1-point border falls inside the widget. A radius of half the
        // height makes the ends semicircles.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = capsule.height() / 2;
        // The last crumb gets an accent fill at 14%, a border at 45% and accent ink for its text.
        // The others use the control surface and secondary ink.
        painter.setBrush(m_last ? withAlpha(accent.top.resolve(this), 0.14) : Surface::control().resolve(this));
        painter.setPen(QPen(m_last ? withAlpha(accent.top.resolve(this), 0.45) : Surface::controlStroke().resolve(this), 1));
        painter.drawRoundedRect(capsule, radius, radius);
        painter.setFont(m_font);
        painter.setPen(m_last ? accent.ink.resolve(this) : Ink::secondary().resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    bool m_last;
    QFont m_font;
};

class Chevron final : public QWidget
{
public:
    explicit Chevron(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(9, 9);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn in tertiary ink so that the separators stay quieter than the crumbs on either
        // side.
        Symbol::paint(painter, QStringLiteral("chevron.right"), QRectF(rect()), Ink::tertiary().resolve(this));
    }
};

// A numbered step: the number on a faint accent disc, then its text.
class StepNumber final : public QWidget, public AccessibleControl
{
public:
    StepNumber(int number, QWidget *parent)
        : QWidget(parent)
        , m_number(number)
    {
        // The number is drawn centred in this 16-point square on a 16% accent disc.
        setFixedSize(16, 16);
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    void addAccessibleState(QAccessible::State &state) const override { state.invisible = true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Accent accent = accentOf(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(accent.top.resolve(this), 0.16));
        painter.drawEllipse(QRectF(rect()));
        painter.setFont(Font::smallNumber());
        painter.setPen(accent.ink.resolve(this));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
};

// The top margin is fixed at 12 and the bottom margin comes from below, so the caller sets the gap
// to the next row. Step 1 passes 0 and step 2 adds its own 12, giving 12. Step 2 passes 6 before
// the note, whose top margin is 0.
QWidget *stepRow(int number, const QString &text, qreal below, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, int(below));
    layout->setSpacing(10);
    // Aligned to the top so the number stays level with the first line when the text wraps. The
    // text takes all the stretch.
    layout->addWidget(new StepNumber(number, row), 0, Qt::AlignTop);
    layout->addWidget(new TextBlock(text, Font::body13(), Ink::primary(), row), 1);
    return row;
}

// A note under the steps, lined up with the steps' texts.
QWidget *note(const QString &text, QWidget *parent, TextBlock **block = nullptr)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    // The left margin of 42 is the step row's 16-point margin, plus the 16-point number, plus 10
    // points of spacing, so the note starts exactly where the step texts start.
    layout->setContentsMargins(42, 0, 16, 12);
    auto *words = new TextBlock(text, Font::captionText(), Ink::tertiary(), row);
    layout->addWidget(words);
    // Hands the text block back so the caller can read it later, as rebuildState does for the
    // stuck note.
    if (block)
        *block = words;
    return row;
}

// A text kept on one line at its natural width.
TextBlock *oneLine(const QString &text, const QFont &font, const DynamicColor &ink, QWidget *parent)
{
    auto *block = new TextBlock(text, font, ink, parent);
    block->setMaximumLines(1);
    // The minimum width, the natural width rounded up, keeps the layout from squeezing the single
    // line narrower than its text.
    block->setMinimumWidth(int(std::ceil(naturalWidth(text, font))));
    return block;
}

class Divider final : public QWidget
{
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Surface::hairline().resolve(this)); }
};

// The live status: a check once granted, a pulsing dot while waiting.
class Status final : public QWidget, public AccessibleControl
{
public:
    Status(bool granted, QWidget *parent)
        : QWidget(parent)
        , m_granted(granted)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        // Granted shows an accent check beside the granted text. Otherwise an 8-point pulsing dot
        // appears beside the waiting text in secondary ink.
        if (granted) {
            auto *check = new CheckGlyph(this);
            layout->addWidget(check, 0, Qt::AlignVCenter);
            layout->addWidget(oneLine(PermissionCopy::granted(), Font::title13(), Ink::primary(), this), 0,
                              Qt::AlignVCenter);
        } else {
            layout->addWidget(new PulseDot(8, this), 0, Qt::AlignVCenter);
            layout->addWidget(oneLine(PermissionCopy::waiting(), Font::body13(), Ink::secondary(), this), 0,
                              Qt::AlignVCenter);
        }
    }

    // Chooses the text from m_granted just as the constructor does. It feeds both statusText and
    // the accessible label.
    QString text() const { return m_granted ? PermissionCopy::granted() : PermissionCopy::waiting(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return text(); }

private:
    class CheckGlyph final : public QWidget
    {
    public:
        explicit CheckGlyph(QWidget *parent)
            : QWidget(parent)
        {
            // A 15-point square painted with the accent's ink at each paint.
            setFixedSize(15, 15);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            Symbol::paint(painter, QStringLiteral("checkmark.circle.fill"), QRectF(rect()),
                          accentOf(this).ink.resolve(this));
        }
    };

    bool m_granted;
};

} // namespace

// Puts a chevron before every crumb except the first, and marks only the last crumb. For example,
// three names give crumb, chevron, crumb, chevron, crumb, and an empty list leaves an empty row.
PathCrumbs::PathCrumbs(const QStringList &pane, QWidget *parent)
    : QWidget(parent)
    , m_pane(pane)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (qsizetype i = 0; i < pane.size(); ++i) {
        if (i > 0)
            layout->addWidget(new Chevron(this), 0, Qt::AlignVCenter);
        layout->addWidget(new Crumb(pane.at(i), i == pane.size() - 1, this), 0, Qt::AlignVCenter);
    }
    // Fixed in both directions, so the row keeps the summed width of its capsules and the parent's
    // stretch takes the rest.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(pane.join(QStringLiteral(", ")));
}

PermissionStep::PermissionStep(const HarbrixKit::Permission &permission, const HarbrixKit::Product &product,
                               const Texts &texts, bool granted, std::function<void()> reopen, bool returnOpens,
                               std::function<void()> open, QWidget *parent)
    : QWidget(parent)
    , m_permission(permission)
    , m_product(product)
    , m_granted(granted)
    , m_returnOpens(returnOpens)
    , m_reopenAction(std::move(reopen))
    , m_openAction(std::move(open))
{
    // Lets FocusRing trigger updateFocusRing. Gaining and losing focus also reach it, through
    // event.
    FocusRing::watch(this, [this] { updateFocusRing(); });
    // StrongFocus lets the step take focus by Tab and by click, which it needs in order to receive
    // Return.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(new Badge(texts.symbol, this), 0, Qt::AlignHCenter);
    // The badge keeps 12 points of its shadow's room below the disc.
    column->addSpacing(16 - 12);
    auto *title = new TextBlock(texts.title, Font::onboardingTitle(), Ink::primary(), this);
    title->setAlignment(Qt::AlignHCenter);
    title->setHeading(true);
    column->addWidget(title);
    column->addSpacing(8);
    auto *why = new TextBlock(texts.why, Font::body13(), Ink::secondary(), this);
    why->setAlignment(Qt::AlignHCenter);
    // The reason wraps within 420 points and stays centred under the title.
    why->setMaximumWidth(int(reasonWidth));
    column->addWidget(why, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    auto *instructions = new QWidget(this);
    m_instructions = instructions;
    // m_card is kept because rebuildState later appends the stuck note to this card, after the
    // fixed rows.
    m_card = new QVBoxLayout(instructions);
    m_card->setContentsMargins(0, 0, 0, 0);
    m_card->setSpacing(0);
    auto *crumbs = new QWidget(instructions);
    auto *crumbsLayout = new QHBoxLayout(crumbs);
    crumbsLayout->setContentsMargins(16, 12, 16, 12);
    crumbsLayout->addWidget(new PathCrumbs(permission.pane, crumbs));
    // The stretch after the crumbs keeps them at the card's left edge.
    crumbsLayout->addStretch();
    m_card->addWidget(crumbs);
    m_card->addWidget(new Divider(instructions));
    m_card->addWidget(stepRow(1, PermissionCopy::goTo(permission), 0, instructions));
    m_card->addWidget(stepRow(2, PermissionCopy::turnOn(product), 6, instructions));
    m_card->addWidget(note(PermissionCopy::notListed(product), instructions));
    // updateFocusRing uses the same Radius::card, so the ring follows the card's corners.
    card(instructions, Radius::card);
    column->addWidget(instructions);
    column->addSpacing(16);

    // Left empty here for rebuildState to fill. It has to exist, together with m_card, before that
    // call.
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(12);
    column->addLayout(m_buttons);
    rebuildState();
}

QString PermissionStep::stuckNote() const
{
    // Empty while granted, because rebuildState sets m_stuck only in the not-granted case.
    return m_stuck ? m_stuck->text() : QString();
}

QString PermissionStep::statusText() const
{
    // m_status always holds a Status once the constructor's rebuildState has run, so the cast
    // holds.
    return static_cast<Status *>(m_status)->text();
}

void PermissionStep::setGranted(bool granted)
{
    // An unchanged value returns early, so the notes and buttons are not recreated.
    if (granted == m_granted)
        return;
    m_granted = granted;
    rebuildState();
}

void PermissionStep::rebuildState()
{
    // Deleting the row also takes it out of m_card. Both pointers are cleared so that a granted
    // state keeps neither.
    delete m_stuckRow;
    m_stuckRow = nullptr;
    m_stuck = nullptr;
    if (!m_granted) {
        // Screen recording gets its own stuck text, and every other permission gets the add-again
        // text. The note is appended last, after the not-listed note.
        const bool screen = m_permission.id == HarbrixKit::Permission::screenRecording().id;
        m_stuckRow = note(screen ? PermissionCopy::stuck(m_product) : PermissionCopy::stuckAddAgain(m_product), this,
                          &m_stuck);
        m_card->addWidget(m_stuckRow);
    }

    // Empties the row, freeing each item and its widget. The stretch item has no widget, so only
    // the item itself is freed.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared because the old button was deleted above and may not be recreated.
    m_reopen = nullptr;
    m_status = new Status(m_granted, this);
    m_buttons->addWidget(m_status, 0, Qt::AlignVCenter);
    m_buttons->addStretch();
    // The row reads status, stretch, then the reopen button if there is one, then open at the
    // right end.
    if (m_reopenAction && !m_granted) {
        m_reopen = new PillButton(PermissionCopy::quitReopen(), {false, true}, this);
        connect(m_reopen, &QAbstractButton::clicked, this, [this] { m_reopenAction(); });
        m_buttons->addWidget(m_reopen);
    }
    // The first style flag of the open button is set only while not granted. Its click does
    // nothing when no open action was given. The reopen button exists only when it has an action.
    m_open = new PillButton(PermissionCopy::open(), {!m_granted, true}, this);
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_openAction)
            m_openAction();
    });
    m_buttons->addWidget(m_open);
}

bool PermissionStep::event(QEvent *event)
{
    // Both gaining and losing focus redraw the ring before the base class handles the event.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        updateFocusRing();
    return QWidget::event(event);
}

void PermissionStep::updateFocusRing()
{
    // The step takes the keys for Return, which acts on what the
    // instructions say, so the ring goes round them; inside the card's
    // edge, which the step's own edges may meet.
    Modifiers::Part part;
    // When the ring is not shown, part keeps no over drawing and is still set under this step's
    // key.
    if (FocusRing::shows(this)) {
        part.over = [this](QPainter &painter, const QRectF &rect) {
            painter.setRenderHint(QPainter::Antialiasing);
            Shapes::strokeRounded(painter, rect, Radius::card, accentOf(this).top.resolve(this), focusRingWidth);
        };
    }
    Modifiers::of(m_instructions)->set(this, part);
}

void PermissionStep::keyPressEvent(QKeyEvent *event)
{
    // Return on the main keys and Enter on the keypad both count.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && !m_granted && m_returnOpens) {
        // Clicking the button runs the same path as a mouse click, including its clicked signal.
        m_open->click();
        return;
    }
    // Any other key, or Return when it does not open, goes to QWidget, which passes it on to the
    // parent.
    QWidget::keyPressEvent(event);
}

} // namespace HarbrixUI
