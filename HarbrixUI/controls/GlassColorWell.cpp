/*
 * Draws a round colour swatch inside a glass capsule and ties it to one shared, non-modal colour
 * dialog. Each well owns a ColorLink. Opening a well makes its link the static current one, and
 * each link's single connection to the dialog forwards colour changes only while that link is
 * current, so only the most recently opened well emits picked(). Hiding or destroying a well calls
 * stop(), which drops its connection and clears current if it held it; the dialog itself is left
 * open.
 */
#include "HarbrixUI/controls/GlassColorWell.h"

#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>

#include <functional>

namespace HarbrixUI {

// One well's tie to the colour panel. Only the link that opened the panel
// last receives its colours.
class ColorLink final : public QObject
{
public:
    using QObject::QObject;

    void open(const QColor &color, bool opacity, std::function<void(const QColor &)> picked)
    {
        // Making this link current silences the link of any well opened earlier: that link keeps
        // its connection, but its current check now fails.
        current = this;
        m_picked = std::move(picked);
        QColorDialog *panel = GlassColorWell::panel();
        panel->setOption(QColorDialog::ShowAlphaChannel, opacity);
        panel->setCurrentColor(color);
        // The connection is made once per link and reused on later opens, so repeated opens do not
        // stack up calls to picked.
        if (!m_token) {
            m_token = connect(panel, &QColorDialog::currentColorChanged, this, [this](const QColor &chosen) {
                if (current == this && m_picked)
                    m_picked(chosen);
            });
        }
        panel->show();
        panel->raise();
    }

    void stop()
    {
        if (m_token) {
            disconnect(m_token);
            m_token = {};
        }
        if (current == this)
            current.clear();
    }

    // True only while this link is both current and still connected; stop() ends both.
    [[nodiscard]] bool isFollowed() const { return current == this && m_token; }

private:
    static inline QPointer<ColorLink> current;
    std::function<void(const QColor &)> m_picked;
    QMetaObject::Connection m_token;
};

GlassColorWell::GlassColorWell(const QString &title, const QColor &selection, bool supportsOpacity, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_selection(selection)
    , m_supportsOpacity(supportsOpacity)
    , m_link(new ColorLink(this))
{
    installAccessibility();
    FocusRing::watch(this);
    // The size is fixed at 26 by 26: an 18-point swatch plus a 4-point inset on each side.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, &GlassColorWell::open);
}

GlassColorWell::~GlassColorWell()
{
    m_link->stop();
}

void GlassColorWell::setSelection(const QColor &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
}

void GlassColorWell::open()
{
    m_link->open(m_selection, m_supportsOpacity, [this](const QColor &color) { emit picked(color); });
}

void GlassColorWell::stop()
{
    m_link->stop();
}

bool GlassColorWell::isFollowed() const
{
    return m_link->isFollowed();
}

QColorDialog *GlassColorWell::panel()
{
    // A QPointer, so a dialog deleted elsewhere is rebuilt on the next call.
    static QPointer<QColorDialog> panel;
    if (!panel) {
        panel = new QColorDialog;
        // The dialog is kept when closed so later opens reuse it. It has no buttons, since colours
        // apply as they change.
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panel->setModal(false);
    }
    return panel;
}

QSize GlassColorWell::sizeHint() const
{
    const int side = int(swatchSide + 2 * inset);
    return {side, side};
}

void GlassColorWell::paintEvent(QPaintEvent *)
{
    const Appearance appearance = appearanceOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(Shapes::capsule(frame), Surface::control().resolve(appearance));
    Shapes::strokeCapsule(painter, frame, Surface::controlStroke().resolve(appearance), 1);
    // The swatch circle sits one inset inside the capsule, 18 points across at the fixed size.
    const QRectF swatch = frame.adjusted(inset, inset, -inset, -inset);
    QPainterPath circle;
    circle.addEllipse(swatch);
    painter.fillPath(circle, m_selection);
    Shapes::strokeCircle(painter, swatch, QColor::fromRgbF(1, 1, 1, 0.35f), 1);
    if (FocusRing::shows(this))
        Shapes::strokeCapsule(painter, frame, accentOf(this).top.resolve(appearance), 1.5);
}

// Only clicks inside the capsule count, not clicks in the rectangle's corners.
bool GlassColorWell::hitButton(const QPoint &pos) const
{
    return Shapes::capsule(QRectF(rect())).contains(pos);
}

void GlassColorWell::hideEvent(QHideEvent *event)
{
    // A hidden well stops following, so colours chosen afterwards reach no invisible control.
    m_link->stop();
    QAbstractButton::hideEvent(event);
}

bool GlassColorWell::event(QEvent *event)
{
    // When ReturnKey::pressButton takes the event, it is consumed; otherwise the button handles it
    // as usual.
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
