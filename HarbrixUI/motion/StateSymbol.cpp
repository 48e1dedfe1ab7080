/*
 * Draws a StateFace as a round glyph and cross-fades between faces on a Transition. The fixed
 * faces are painted here. A working face gets a TurningRing child view, and a done face reached
 * during the glyph's life gets a CheckDraw child. sync creates and deletes these children. The
 * fade's value is passed on to them as opacity through Modifiers, keyed by this widget.
 */
#include "HarbrixUI/motion/StateSymbol.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/motion/CheckDraw.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Symbol.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"
#include "HarbrixUI/motion/TurningRing.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

namespace {

using Kind = StateFace::Kind;

// A square of side `side` centred in `box`, whatever the box's shape.
QRectF centred(const QRectF &box, qreal side)
{
    return {box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)};
}

} // namespace

// m_previous starts equal to the face, so the first paint shows no cross-fade.
StateSymbol::StateSymbol(StateFace face, qreal size, double turnsFor, QWidget *parent)
    : QWidget(parent)
    , m_face(face)
    , m_previous(face)
    , m_size(size)
    , m_turnsFor(turnsFor)
    , m_fade(new Transition(this, 1))
{
    AccessibleControl::installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    // Child views paint themselves, so the fade reaches them as an opacity part. A child deleted
    // by sync is null through its QPointer and is skipped.
    connect(m_fade, &Transition::valueChanged, this, [this](double fade) {
        for (QWidget *child : {static_cast<QWidget *>(m_ring), static_cast<QWidget *>(m_check)}) {
            if (!child)
                continue;
            Modifiers::Part part;
            part.opacity = fade;
            Modifiers::of(child)->set(this, part);
        }
    });
    // Creates the ring at once if the glyph starts out working. A starting done face never gets a
    // check, since m_drawDone is still false.
    sync();
}

qreal StateSymbol::lineWidth(qreal size)
{
    // For example, size 24 gives 2 and size 12 gives 1, which is raised to 1.5.
    return std::max(size / 12, 1.5);
}

qreal StateSymbol::countPoints(int count, qreal size)
{
    // For example, at size 20 counts below 10 get 10 points and larger counts get 8, so two digits
    // fit the disc.
    return (count < 10 ? 0.5 : 0.4) * size;
}

void StateSymbol::setFace(StateFace face)
{
    if (face == m_face)
        return;
    // Only a change from another kind into done draws the check. A change from done to done, such
    // as a different count, does not.
    m_drawDone = face.kind == Kind::done && m_face.kind != Kind::done;
    m_previous = m_face;
    m_face = face;
    // The fade jumps to 0 first, so the new face fades in from nothing while the previous one
    // fades out.
    m_fade->animateTo(0, std::nullopt);
    sync();
    m_fade->animateTo(1, Motion::animation(HarbrixKit::MotionSpec::quick, ReduceMotion::of(this).value()));
    update();
}

TurningRing *StateSymbol::ring() const
{
    return m_ring;
}

CheckDraw *StateSymbol::check() const
{
    return m_check;
}

double StateSymbol::fade() const
{
    return m_fade->value();
}

QSize StateSymbol::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

bool StateSymbol::event(QEvent *event)
{
    // A change in the environment can make the glyph off screen or not, and that decides whether
    // the check view exists.
    if (event->type() == Env::changeEvent())
        sync();
    return QWidget::event(event);
}

void StateSymbol::sync()
{
    const bool offscreen = isOffscreen(this);
    // The ring exists only while the face is working. Deleting it nulls the QPointer, so the next
    // working face creates a new one.
    if (m_face.kind == Kind::working && !m_ring) {
        m_ring = new TurningRing(std::nullopt, lineWidth(m_size), m_turnsFor, this);
        m_ring->setGeometry(rect());
        m_ring->show();
    } else if (m_face.kind != Kind::working && m_ring) {
        delete m_ring;
    }
    // Off screen the check is not created, and the static check disc is painted instead.
    const bool drawn = m_drawDone && m_face.kind == Kind::done && !offscreen;
    if (drawn && !m_check) {
        m_check = new CheckDraw(m_size, this);
        m_check->setGeometry(rect());
        m_check->show();
    } else if (!drawn && m_check) {
        delete m_check;
    }
}

void StateSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double fade = std::clamp(m_fade->value(), 0.0, 1.0);
    // The previous face is painted only while the fade runs and differs from the current one.
    if (fade < 1 && !(m_previous == m_face)) {
        painter.setOpacity(1 - fade);
        paintFace(painter, m_previous, false);
    }
    painter.setOpacity(fade);
    paintFace(painter, m_face, true);
}

void StateSymbol::paintFace(QPainter &painter, StateFace face, bool current) const
{
    const Appearance appearance = appearanceOf(this);
    const QRectF box = centred(rect(), m_size);
    const qreal line = lineWidth(m_size);
    switch (face.kind) {
    // The disc is filled with primary ink, and the count is written on it in the window's surface
    // colour.
    case Kind::found: {
        QPainterPath disc;
        disc.addEllipse(box);
        painter.fillPath(disc, Ink::primary().resolve(appearance));
        QFont font = Font::system(countPoints(face.count, m_size), QFont::Bold, Font::Design::rounded);
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(font);
        painter.setPen(Surface::windowBottom().resolve(appearance));
        painter.drawText(box, Qt::AlignCenter, QString::number(face.count));
        break;
    }
    case Kind::waiting:
        Shapes::strokeCircle(painter, box, Ink::tertiary().resolve(appearance), line);
        break;
    // The previous face has no child view, so it always gets the still ring.
    case Kind::working:
        // The current face's ring turns in its own view.
        if (!current || !m_ring)
            TurningRing::paintRing(painter, box, accentOf(this).ink.resolve(appearance), line);
        break;
    case Kind::done:
        if (!current || !m_check)
            paintCheckDisc(painter, box, 0.46, this);
        break;
    case Kind::needsAction:
        Shapes::strokeCircle(painter, box, Ink::danger().resolve(appearance), line);
        Symbol::paint(painter, QStringLiteral("key.fill"), centred(box, 0.44 * m_size),
                      Ink::danger().resolve(appearance));
        break;
    case Kind::off: {
        Shapes::strokeCircle(painter, box, Ink::tertiary().resolve(appearance), line);
        // The minus sign is a capsule 0.42 of the size wide and one line thick, centred in the
        // circle.
        const QRectF minus(box.center() - QPointF(0.21 * m_size, line / 2), QSizeF(0.42 * m_size, line));
        painter.fillPath(Shapes::capsule(minus), Ink::tertiary().resolve(appearance));
        break;
    }
    }
}

} // namespace HarbrixUI
