/*
 * Records a keyboard shortcut in a capsule field. A click, Space, Return or Enter toggles
 * recording. While recording, the field filters the whole application and its window, claims every
 * shortcut override, and turns each key press into a Shortcut::Recording outcome that is reported
 * through changed() or refused with a beep. The file-wide `recording` pointer keeps one field
 * recording at a time. Recording stops on a click elsewhere, window deactivation, the application
 * going inactive, focus loss, hiding or destruction. m_shortcut changes only through setShortcut;
 * changed() just reports the choice.
 */
#include "HarbrixUI/controls/ShortcutField.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/HotKeys.h"
#include "HarbrixUI/controls/KeyCodes.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/controls/SymbolButton.h"
#include "HarbrixUI/controls/KeyboardLayout.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/ObjectKind.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

using HarbrixKit::Shortcut;
namespace Copy = HarbrixKit::Copy;

namespace HarbrixUI {

namespace {

// Fields read this environment value, false by default, to show the recording label without
// recording.
const EnvKey<bool> showsRecordingKey{[] { return false; }};

// The one field now recording, shared by all fields; as a QPointer it reads null once that field
// is destroyed.
QPointer<ShortcutField> recording;

QFont emphasised(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

const QFont &shortcutFont()
{
    // Built once on first use and reused by every paint.
    static const QFont font = [] {
        QFont f = Font::system(13, QFont::DemiBold, Font::Design::rounded);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        return f;
    }();
    return font;
}

// The window an event sent to `receiver` is in. Input from the window
// system goes to the window first, which then hands it to the widget under
// the pointer: both tell the same window.
const QWidget *windowOf(QObject *receiver)
{
    if (const QWidget *widget = asWidget(receiver))
        return widget->window();
    if (const QWindow *window = asWindow(receiver)) {
        // A QWindow receiver is matched against the top-level widgets' native windows; with no
        // match the result is null, which never equals a recording window that exists.
        for (const QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return top;
        }
    }
    return nullptr;
}

QColor withAlpha(QColor color, qreal alpha)
{
    // Scales the existing alpha rather than replacing it: alpha 0.5 with 0.16 gives 0.08.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

bool showsShortcutRecording(const QWidget *widget)
{
    return Env::value(widget, showsRecordingKey);
}

void setShowsShortcutRecording(QWidget *widget, bool shows)
{
    Env::set(widget, showsRecordingKey, shows);
}

ShortcutField::ShortcutField(const QString &title, const std::optional<Shortcut> &shortcut, bool clashes,
                             bool allowAny, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_shortcut(shortcut)
    , m_clashes(clashes)
    , m_allowAny(allowAny)
    , m_clear(new SymbolButton(QStringLiteral("xmark.circle.fill"), clearSide, Ink::tertiary(),
                               Copy::Shortcuts::clear(), this))
    , m_look(new Transition(this))
{
    installAccessibility();
    FocusRing::watch(this);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    setToolTip(Copy::Shortcuts::help());
    m_clear->setToolTip(Copy::Shortcuts::clear());
    // The label is read once here, and again only in setShortcut.
    if (m_shortcut)
        m_shortcutText = KeyboardLayout::label(*m_shortcut);
    connect(m_clear, &QAbstractButton::clicked, this, &ShortcutField::clear);
    connect(this, &QAbstractButton::clicked, this, &ShortcutField::toggle);
    // Places the clear button and sets its visibility for the starting state.
    updateClearButton();
}

ShortcutField::~ShortcutField()
{
    // Releases the application filter and the hot-key hold if the field is destroyed while
    // recording.
    stopRecording();
}

void ShortcutField::setShortcut(const std::optional<Shortcut> &shortcut)
{
    // An equal value returns early, so the layout label is not read again.
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    // Read once: the layout is asked of the display server.
    m_shortcutText = shortcut ? KeyboardLayout::label(*shortcut) : QString();
    updateClearButton();
    update();
}

void ShortcutField::setClashes(bool clashes)
{
    m_clashes = clashes;
    update();
}

ShortcutField *ShortcutField::recordingField()
{
    return recording;
}

void ShortcutField::startRecording()
{
    // Starting one field stops any other first, keeping a single recorder; starting again on a
    // field already recording changes nothing.
    if (recording && recording != this)
        recording->stopRecording();
    if (m_recording)
        return;
    recording = this;
    m_recording = true;
    m_refused = false;
    // Holds the shared hot keys while recording; stopRecording releases the same hold.
    HotKeys::shared().hold(hotKeyHold, true);
    // The window active at the start; its deactivation, or a left click in another window, ends
    // recording.
    m_keyWindow = QApplication::activeWindow();
    m_appState = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            stopRecording();
    });
    if (m_keyWindow)
        m_keyWindow->installEventFilter(this);
    // An application-wide filter, so every key reaches handleKey first, whichever widget has
    // focus.
    qApp->installEventFilter(this);
    m_monitoring = true;
    m_look->animateTo(1, Motion::snappy(ReduceMotion::of(this).value()));
    updateClearButton();
    update();
}

void ShortcutField::stopRecording()
{
    // With neither flag set it returns at once, so calls from hide, focus-out and the destructor
    // after recording has ended do nothing.
    if (!m_recording && !m_monitoring)
        return;
    m_recording = false;
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
    disconnect(m_appState);
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    m_keyWindow.clear();
    HotKeys::shared().hold(hotKeyHold, false);
    // The shared pointer is cleared only when it points here, so another field's recording is not
    // forgotten.
    if (recording == this)
        recording.clear();
    m_look->animateTo(0, Motion::snappy(ReduceMotion::of(this).value()));
    updateClearButton();
    update();
}

void ShortcutField::toggle()
{
    m_recording ? stopRecording() : startRecording();
}

void ShortcutField::clear()
{
    // Only reports the request; the shown shortcut stays until setShortcut is called.
    emit changed(std::nullopt);
}

bool ShortcutField::showsRecordingLabel() const
{
    return m_recording || showsShortcutRecording(this);
}

QString ShortcutField::labelText() const
{
    // m_refused is set by a refused key and reset on each start, so the hint lasts until recording
    // restarts.
    if (showsRecordingLabel())
        return m_refused ? Copy::Shortcuts::needsModifier() : Copy::Shortcuts::recording();
    if (!m_shortcut)
        return Copy::Shortcuts::notSet();
    return m_shortcutText;
}

QSize ShortcutField::sizeHint() const
{
    return {int(fieldWidth), int(fieldHeight)};
}

QString ShortcutField::accessibleValue() const
{
    if (showsRecordingLabel())
        return Copy::Shortcuts::recording();
    return m_shortcut ? m_shortcutText : Copy::Shortcuts::notSet();
}

QString ShortcutField::accessibleHint() const
{
    return Copy::Shortcuts::help();
}

QStringList ShortcutField::accessibleExtraActions() const
{
    // Clear is offered under the same conditions as the clear button, apart from hover.
    if (m_shortcut && !m_recording)
        return {Copy::Shortcuts::clear()};
    return {};
}

void ShortcutField::accessibleExtraAction(const QString &name)
{
    if (name == Copy::Shortcuts::clear() && m_shortcut && !m_recording)
        clear();
}

void ShortcutField::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    const Accent accent = accentOf(this);
    // Clamped so the blend factor used below stays between 0 and 1.
    const qreal look = std::clamp(m_look->value(), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());

    const QColor accentTop = accent.top.resolve(appearance);
    painter.fillPath(Shapes::capsule(capsule),
                     mixed(Surface::control().resolve(appearance), withAlpha(accentTop, 0.16), look));
    QColor idleRim = Surface::controlStroke().resolve(appearance);
    qreal idleWidth = 1;
    // The idle rim prefers the focus ring, then the clash warning, then the plain stroke.
    if (FocusRing::shows(this)) {
        idleRim = withAlpha(accentTop, 0.8);
        idleWidth = 1.5;
    } else if (m_clashes) {
        idleRim = withAlpha(Ink::danger().resolve(appearance), 0.7);
        idleWidth = 1.5;
    }
    // The width goes from idleWidth at look 0 to 1.5 at look 1: a plain width of 1 is 1.25
    // halfway.
    Shapes::strokeCapsule(painter, capsule, mixed(idleRim, withAlpha(accentTop, 0.9), look),
                          idleWidth + (1.5 - idleWidth) * look);

    QFont font;
    QColor ink;
    if (showsRecordingLabel()) {
        font = emphasised(Font::button12());
        ink = accent.ink.resolve(appearance);
    } else if (!m_shortcut) {
        font = Font::button12();
        ink = Ink::tertiary().resolve(appearance);
    } else {
        font = shortcutFont();
        ink = (m_clashes ? Ink::danger() : Ink::primary()).resolve(appearance);
    }
    // The clear button's width and spacing come off the right only while it shows.
    QRectF label = capsule.adjusted(padding, 0, -padding, 0);
    if (m_clear->isVisible())
        label.setRight(label.right() - clearSide - spacing);
    // One line: shrink to 80 % before cutting the text short.
    const QString text = labelText();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    // The factor is the fit ratio, floored at 0.8: text 200 wide in a 150 label gives 0.75, so 0.8
    // is used and the rest is elided.
    if (natural > label.width())
        font.setPointSizeF(font.pointSizeF() * std::max(0.8, label.width() / natural));
    painter.setFont(font);
    painter.setPen(ink);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, label.width());
    painter.drawText(label, Qt::AlignCenter, shown);
}

bool ShortcutField::hitButton(const QPoint &pos) const
{
    return Shapes::capsule(QRectF(rect())).contains(pos);
}

bool ShortcutField::event(QEvent *event)
{
    // Idle, Return and Enter start recording as Space does; recording, the
    // recorder sees every key before this does.
    if (ReturnKey::pressButton(*this, event))
        return true;
    // Hover shows or hides the clear button.
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hover = true;
        updateClearButton();
        break;
    case QEvent::HoverLeave:
        m_hover = false;
        updateClearButton();
        break;
    default:
        // The environment's change event type is only known at run time, so it is compared here
        // rather than used as a case.
        if (event->type() == Env::changeEvent())
            update();
        break;
    }
    return QAbstractButton::event(event);
}

bool ShortcutField::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_recording)
        return false;
    // Deactivation of the recording window stops recording, and the event still reaches the
    // window.
    if (watched == m_keyWindow && event->type() == QEvent::WindowDeactivate) {
        stopRecording();
        return false;
    }
    return monitor(watched, event);
}

bool ShortcutField::monitor(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only left presses can end recording; other buttons pass untouched.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QWidget *window = windowOf(receiver);
        // The click still does its own work; a click on the field stops
        // recording through its own click.
        if (window != m_keyWindow)
            stopRecording();
        else if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(mouse->globalPosition().toPoint()))
            stopRecording();
        return false;
    }
    case QEvent::ShortcutOverride:
        // Claimed, so no shortcut of a menu or window fires while recording.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Every key press is consumed while recording, so none reaches the focused widget.
        handleKey(*static_cast<QKeyEvent *>(event));
        return true;
    default:
        return false;
    }
}

void ShortcutField::handleKey(const QKeyEvent &key)
{
    const std::optional<quint16> code = KeyCodes::virtualKey(key.key(), key.modifiers());
    if (!code) {
        // A key without a code of its own cannot be a shortcut.
        m_refused = true;
        QApplication::beep();
        update();
        return;
    }
    // The outcome decides whether to emit, stop, refuse or wait; `m_allowAny` is passed through to
    // that decision.
    const auto outcome = Shortcut::Recording::from(*code, KeyCodes::modifiers(key.modifiers()), m_allowAny);
    using Kind = Shortcut::Recording::Kind;
    switch (outcome.kind) {
    case Kind::set:
        emit changed(outcome.shortcut);
        stopRecording();
        break;
    case Kind::clear:
        emit changed(std::nullopt);
        stopRecording();
        break;
    case Kind::cancel:
        stopRecording();
        break;
    case Kind::needsModifier:
        m_refused = true;
        QApplication::beep();
        update();
        break;
    case Kind::waiting:
        // The field keeps recording and awaits the next key.
        break;
    }
}

void ShortcutField::hideEvent(QHideEvent *event)
{
    stopRecording();
    QAbstractButton::hideEvent(event);
}

void ShortcutField::focusOutEvent(QFocusEvent *event)
{
    // Losing focus to a popup keeps recording; any other focus loss stops it.
    if (event->reason() != Qt::PopupFocusReason)
        stopRecording();
    QAbstractButton::focusOutEvent(event);
}

void ShortcutField::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    updateClearButton();
}

void ShortcutField::updateClearButton()
{
    const QSize side = m_clear->sizeHint();
    // Right-aligned inside the padding and centred vertically; it is re-placed on resize and on
    // each state change.
    m_clear->setGeometry(int(width() - padding - side.width()), (height() - side.height()) / 2, side.width(),
                         side.height());
    // Shown only when there is a shortcut, the field is idle and the pointer is over it.
    m_clear->setVisible(m_shortcut && !m_recording && m_hover);
}

} // namespace HarbrixUI
