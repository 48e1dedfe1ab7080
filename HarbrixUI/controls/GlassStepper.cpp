/*
 * Implements the stepper's clamped integer, its two round buttons, and either a rolling value text
 * or an embedded number field. User changes go through change(): buttons, arrow keys, assistive
 * adjustment and committed field entries. change() clamps with clamped(), stores the value, calls
 * display() and emits valueChanged. setValue stores without clamping or emitting, but also calls
 * display(). display() either rewrites the field or restarts the m_roll transition toward 1, and
 * paintEvent reads that transition to slide the old text out and the new one in. In typed mode the
 * field takes focus, and eventFilter routes its Up and Down keys to arrow().
 */
#include "HarbrixUI/controls/GlassStepper.h"

#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace HarbrixUI {

namespace {

// Side of the square box the minus and plus symbols are drawn in.
constexpr qreal symbolSide = 10;
constexpr qreal disabledCircleOpacity = 0.4;
constexpr qreal focusRingWidth = 1.5;

} // namespace

// m_upper is raised to lower so the range is never inverted. The starting value is kept as given,
// even outside the range.
GlassStepper::GlassStepper(const QString &title, int value, int lower, int upper, int step, bool typed,
                           ValueText valueText, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_value(value)
    , m_lower(lower)
    , m_upper(std::max(lower, upper))
    , m_step(step)
    , m_typed(typed)
    , m_valueText(valueText ? std::move(valueText) : [](int value) { return QString::number(value); })
    , m_roll(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (typed) {
        // A typed stepper gives focus to its field instead, and isRinged checks the field's focus
        // for the ring.
        setFocusPolicy(Qt::NoFocus);
        m_field = new QLineEdit(this);
        MenuPalette::followMenusOf(m_field);
        m_field->setFrame(false);
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setFont(Font::smallNumber());
        m_field->setTextMargins(0, 0, 0, 0);
        m_field->setAccessibleName(title);
        // Lets eventFilter catch the field's Up and Down keys and its focus changes.
        m_field->installEventFilter(this);
        connect(m_field, &QLineEdit::editingFinished, this, &GlassStepper::commitField);
        // Fills the field with the starting value.
        updateField();
    } else {
        setFocusPolicy(Qt::StrongFocus);
    }
}

void GlassStepper::setValue(int value)
{
    if (value == m_value)
        return;
    const int previous = m_value;
    m_value = value;
    // display() receives the old value to roll from. No clamping and no valueChanged here.
    display(previous);
}

QString GlassStepper::shownText() const
{
    return m_typed ? m_field->text() : m_valueText(m_value);
}

void GlassStepper::stepDown()
{
    // Widening to qint64 keeps m_value - m_step from overflowing int. clamped() then brings the
    // result back into range.
    change(qint64(m_value) - m_step);
}

void GlassStepper::stepUp()
{
    change(qint64(m_value) + m_step);
}

int GlassStepper::numberFieldWidth(int upper)
{
    const qsizetype digits = QString::number(upper).size();
    // Nine per digit plus eight. An upper of 1000 has four digits, giving 44. A negative upper
    // counts its minus sign as a digit.
    return int(std::max<qsizetype>(3, digits) * 9 + 8);
}

int GlassStepper::clamped(qint64 value, int lower, int upper)
{
    // Clamping in 64 bits before narrowing keeps the cast to int in range.
    return int(std::clamp<qint64>(value, lower, std::max(lower, upper)));
}

QRectF GlassStepper::minusRect() const
{
    return {inset, (height() - buttonSide) / 2, buttonSide, buttonSide};
}

QRectF GlassStepper::plusRect() const
{
    return {width() - inset - buttonSide, (height() - buttonSide) / 2, buttonSide, buttonSide};
}

bool GlassStepper::isRolling() const
{
    return m_roll->isRunning();
}

QSize GlassStepper::sizeHint() const
{
    // Outer inset, two buttons, an inner inset beside each, then the middle. With the 34 minimum
    // that is 4 + 44 + 4 + 34 = 86 wide and 26 high.
    const qreal width = 2 * inset + 2 * buttonSide + 2 * inset + middleWidth();
    return QSizeF(std::ceil(width), buttonSide + 2 * inset).toSize();
}

QSize GlassStepper::minimumSizeHint() const
{
    // With a fixed size policy, the minimum is the preferred size.
    return sizeHint();
}

QAccessible::Role GlassStepper::accessibleRole() const
{
    // When typed, the widget is only a group, and the field carries the name and number, hence the
    // empty label and value.
    return m_typed ? QAccessible::Grouping : QAccessible::SpinBox;
}

QString GlassStepper::accessibleLabel() const
{
    return m_typed ? QString() : m_title;
}

QString GlassStepper::accessibleValue() const
{
    return m_typed ? QString() : m_valueText(m_value);
}

void GlassStepper::accessibleAdjust(int direction)
{
    if (m_typed)
        return;
    if (direction > 0)
        stepUp();
    else if (direction < 0)
        stepDown();
}

std::optional<AccessibleControl::Number> GlassStepper::accessibleNumber() const
{
    // A typed stepper's number is its field's.
    if (m_typed)
        return std::nullopt;
    return Number{double(m_value), double(m_lower), double(m_upper), double(m_step)};
}

void GlassStepper::setAccessibleNumber(double value)
{
    // Non-finite values are ignored. Clamping before llround keeps the conversion in range.
    // Example: 3.6 rounds to 4.
    if (!m_typed && std::isfinite(value))
        change(qint64(std::llround(std::clamp(value, double(m_lower), double(m_upper)))));
}

void GlassStepper::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    painter.fillPath(Shapes::capsule(capsule), Surface::control().resolve(appearance));
    // Rings for either the widget's own focus ring or the field's focus.
    if (isRinged()) {
        // The ring stands out in the accent, as the kit's fields' rings do.
        Shapes::strokeCapsule(painter, capsule, accentOf(this).top.resolve(appearance), focusRingWidth);
    } else {
        Shapes::strokeCapsule(painter, capsule, Surface::controlStroke().resolve(appearance), 1);
    }

    // Draws one round button. A disabled one keeps its shape at 40 percent of the fill's alpha,
    // with tertiary ink.
    const auto button = [&](const QRectF &circle, const QString &symbol, bool enabled) {
        QColor fill = Surface::controlPressed().resolve(appearance);
        if (!enabled)
            fill.setAlphaF(fill.alphaF() * disabledCircleOpacity);
        QPainterPath shape;
        shape.addEllipse(circle);
        painter.fillPath(shape, fill);
        const QRectF box(circle.center() - QPointF(symbolSide / 2, symbolSide / 2), QSizeF(symbolSide, symbolSide));
        Symbol::paint(painter, symbol, box, (enabled ? Ink::primary() : Ink::tertiary()).resolve(appearance));
    };
    button(minusRect(), QStringLiteral("minus"), canStepDown());
    button(plusRect(), QStringLiteral("plus"), canStepUp());

    // A typed stepper's field draws the middle itself.
    if (m_typed)
        return;
    const QRectF middle = middleRect();
    // Clipping keeps the rolling text off the buttons.
    painter.setClipRect(middle);
    painter.setFont(Font::smallNumber());
    painter.setPen(Ink::primary().resolve(appearance));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!m_roll->isRunning()) {
        painter.drawText(middle, flags, m_valueText(m_value));
        return;
    }
    // The digits roll: the old text leaves as the new one comes in.
    const qreal t = m_roll->value();
    // Opacity uses t clamped into 0..1, while the offsets use t as given.
    const qreal fade = std::clamp(t, 0.0, 1.0);
    // Direction is +1 when the value rose. The old text then slides up and out while the new one
    // rises from one middle-height below, and -1 mirrors this.
    const qreal travel = middle.height() * m_rollDirection;
    painter.setOpacity(1 - fade);
    painter.drawText(middle.translated(0, -travel * t), flags, m_rolledFrom);
    painter.setOpacity(fade);
    painter.drawText(middle.translated(0, travel * (1 - t)), flags, m_valueText(m_value));
}

void GlassStepper::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside an enabled circle, tested as an ellipse rather than its square,
    // arms a button. The step itself waits for the release.
    m_pressed = 0;
    if (event->button() == Qt::LeftButton) {
        QPainterPath minus;
        minus.addEllipse(minusRect());
        QPainterPath plus;
        plus.addEllipse(plusRect());
        if (minus.contains(event->position()) && canStepDown())
            m_pressed = -1;
        else if (plus.contains(event->position()) && canStepUp())
            m_pressed = 1;
    }
    QWidget::mousePressEvent(event);
}

void GlassStepper::mouseReleaseEvent(QMouseEvent *event)
{
    // Disarms whatever happens. The step runs only when the left release lands in the same circle
    // that was pressed.
    const int pressed = std::exchange(m_pressed, 0);
    QPainterPath circle;
    circle.addEllipse(pressed < 0 ? minusRect() : plusRect());
    if (pressed != 0 && event->button() == Qt::LeftButton && circle.contains(event->position())) {
        pressed < 0 ? stepDown() : stepUp();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GlassStepper::keyPressEvent(QKeyEvent *event)
{
    if (arrow(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GlassStepper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_field) {
        const QRectF middle = middleRect();
        // The field fills the middle between the two buttons.
        m_field->setGeometry(middle.toAlignedRect());
    }
}

bool GlassStepper::event(QEvent *event)
{
    switch (event->type()) {
    // Repaints so the ring follows focus.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        update();
        break;
    case QEvent::LocaleChange:
        // The field's text is formatted in the widget's locale, so it is rewritten when the locale
        // changes.
        if (m_field)
            updateField();
        break;
    case QEvent::Polish:
        if (m_field) {
            // A clear base lets the capsule show through the frameless field. Its text takes the
            // kit's primary ink.
            QPalette palette = m_field->palette();
            palette.setColor(QPalette::Base, Qt::transparent);
            palette.setColor(QPalette::Text, Ink::primary().resolve(this));
            m_field->setPalette(palette);
        }
        break;
    default:
        // Env::changeEvent() is a function call, so it is compared outside the case labels. On it,
        // the field's text ink is resolved again.
        if (event->type() == Env::changeEvent() && m_field) {
            QPalette palette = m_field->palette();
            palette.setColor(QPalette::Text, Ink::primary().resolve(this));
            m_field->setPalette(palette);
        }
        break;
    }
    return QWidget::event(event);
}

bool GlassStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Up and Down are swallowed before the field sees them. Left and Right make arrow()
            // return false and reach the field for cursor movement.
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && arrow(key))
                return true;
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The field's focus drives isRinged, so the capsule repaints.
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool GlassStepper::arrow(int key)
{
    switch (key) {
    case Qt::Key_Down:
        stepDown();
        return true;
    case Qt::Key_Up:
        stepUp();
        return true;
    case Qt::Key_Left:
        if (m_typed)
            return false;
        stepDown();
        return true;
    case Qt::Key_Right:
        if (m_typed)
            return false;
        stepUp();
        return true;
    default:
        return false;
    }
}

void GlassStepper::change(qint64 value)
{
    const int next = clamped(value, m_lower, m_upper);
    // Stepping past a bound clamps to the same value and emits nothing.
    if (next == m_value)
        return;
    const int previous = m_value;
    m_value = next;
    display(previous);
    emit valueChanged(next);
}

void GlassStepper::display(int previous)
{
    // A typed stepper has no roll. The field shows the new number at once.
    if (m_field) {
        updateField();
        update();
        return;
    }
    // Keeps the old text for paintEvent's roll.
    m_rolledFrom = m_valueText(previous);
    m_rollDirection = m_value > previous ? 1 : -1;
    // Reduced motion replaces the digits without the roll.
    if (ReduceMotion::of(this).value()) {
        m_roll->animateTo(1, std::nullopt);
    } else {
        // Each roll starts from 0, even if one was running, then moves to 1 with the snappy
        // motion.
        m_roll->animateTo(0, std::nullopt);
        m_roll->animateTo(1, Motion::snappy(false));
    }
    // The new text's width can change middleWidth and so the size hint.
    updateGeometry();
    update();
}

void GlassStepper::commitField()
{
    bool ok = false;
    // Parses the trimmed text into 64 bits, so an entry past int is clamped rather than rejected.
    // On a failed parse the value stays, and updateField restores the field.
    const qint64 typed = numberLocale().toLongLong(m_field->text().trimmed(), &ok);
    if (ok)
        change(typed);
    updateField();
}

void GlassStepper::updateField()
{
    const QString text = numberLocale().toString(m_value);
    // setText runs only when the text differs, so an unchanged value leaves the field's edit state
    // alone.
    if (m_field->text() != text)
        m_field->setText(text);
}

QLocale GlassStepper::numberLocale() const
{
    QLocale locale = this->locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

qreal GlassStepper::middleWidth() const
{
    // A typed middle is sized for the upper bound's digits, not for the current value.
    if (m_typed)
        return numberFieldWidth(m_upper);
    const QFontMetricsF metrics(Font::smallNumber());
    return std::max(middleMinimumWidth, std::ceil(metrics.horizontalAdvance(m_valueText(m_value))));
}

QRectF GlassStepper::middleRect() const
{
    // The middle lies between the buttons and their inner insets, floored at zero width.
    const qreal left = inset + buttonSide + inset;
    return {left, 0, std::max(0.0, width() - 2 * left), qreal(height())};
}

bool GlassStepper::isRinged() const
{
    // The number field shows its focus as any text field does.
    return FocusRing::shows(this) || (m_field && m_field->hasFocus());
}

} // namespace HarbrixUI
