/*
 * Makes a whole settings row one checkable button. The RowTitle and GlowSwitch inside only
 * display: they take no mouse events or focus, while the row toggles, takes Tab focus and speaks
 * for both. The toggled signal mirrors the row's state onto the switch, the layout answers size
 * queries, and the row paints the switch's focus ring through a Modifiers part.
 */
#include "HarbrixUI/windows/SettingsSwitch.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/windows/RowTitle.h"

#include <QHBoxLayout>
#include <QPainter>

namespace HarbrixUI {

namespace {

constexpr int stackSpacing = 12;
constexpr int spacerMinimum = 8;
constexpr qreal focusRingGap = 2;
constexpr qreal focusRingWidth = 2;

} // namespace

SettingsSwitch::SettingsSwitch(const QString &title, const std::optional<QString> &detail, bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(new RowTitle(title, detail, this))
    , m_switch(new GlowSwitch(title, this))
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this, [this] { updateFocusRing(); });
    setCheckable(true);
    setChecked(on);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // The row is the one button; its parts only show it.
    m_title->setSpokenByOwner(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_switch->setLabelsHidden(true);
    m_switch->setChecked(on);
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the display switch in step with every later change; its first state was set just
    // above.
    connect(this, &QAbstractButton::toggled, m_switch, &QAbstractButton::setChecked);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, int(verticalPadding), 0, int(verticalPadding));
    row->setSpacing(stackSpacing);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    // Layouts put no spacing beside a spacer, so it carries one of its own.
    row->addSpacing(spacerMinimum + stackSpacing);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

QSize SettingsSwitch::sizeHint() const
{
    return layout()->sizeHint();
}

QSize SettingsSwitch::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool SettingsSwitch::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

// Passed to the layout, so the wrapping title decides the height at a given width.
int SettingsSwitch::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QString SettingsSwitch::accessibleLabel() const
{
    return m_title->spoken();
}

QString SettingsSwitch::accessibleValue() const
{
    return isChecked() ? HarbrixKit::Copy::switchOn() : HarbrixKit::Copy::switchOff();
}

void SettingsSwitch::paintEvent(QPaintEvent *)
{
    // Its title and switch draw it.
}

bool SettingsSwitch::event(QEvent *event)
{
    // Focus gained or lost rebuilds the ring, alongside the FocusRing::watch callback.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        updateFocusRing();
    return QAbstractButton::event(event);
}

void SettingsSwitch::updateFocusRing()
{
    // The row takes the focus, so it draws the ring the switch would.
    Modifiers::Part part;
    if (FocusRing::shows(this)) {
        // The part reaches 2 + 2 = 4 points past the row on every side, the room the ring needs
        // beyond the track.
        const qreal reach = focusRingGap + focusRingWidth;
        part.reach = QMarginsF(reach, reach, reach, reach);
        part.over = [this](QPainter &painter, const QRectF &) {
            // The pen is centred on the path, so growing the track by gap plus half the width, 2 +
            // 1 = 3, leaves a 2-point gap inside the ring.
            const qreal grow = focusRingGap + focusRingWidth / 2;
            // track() is in the switch's coordinates; adding its position maps it into the row's.
            const QRectF track = m_switch->track().translated(m_switch->pos());
            painter.setRenderHint(QPainter::Antialiasing);
            painter.strokePath(Shapes::capsule(track.adjusted(-grow, -grow, grow, grow)),
                               QPen(accentOf(this).top.resolve(this), focusRingWidth));
        };
    }
    // When rings do not show, the empty part clears any ring set before.
    Modifiers::of(this)->set(this, part);
}

} // namespace HarbrixUI
