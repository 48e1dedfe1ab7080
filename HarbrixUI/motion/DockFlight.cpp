/*
 * Animates copies flying across a view. DockFlight holds the geometry and turns progress into a
 * centre, scale and opacity. FlightView runs one flight's progress from 0 to 1 and paints the
 * caller's face there. DockFlights keeps one FlightView per flight of a bound list on a
 * transparent overlay. A landing removes its flight from the list, and the list's change signal
 * then deletes the view. An event filter keeps the overlay the size of the view.
 */
#include "HarbrixUI/motion/DockFlight.h"

#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/Transition.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace HarbrixUI {

DockFlight::DockFlight(const QRectF &from, const QRectF &to, const QString &tag, bool back)
    : id(QUuid::createUuid())
    , from(from)
    , to(to)
    , tag(tag)
    , back(back)
{}

QList<DockFlight> DockFlight::admit(const DockFlight &flight, const QList<DockFlight> &flights, bool reduceMotion)
{
    // A full list or reduced motion returns the list unchanged: with 3 flights in the air, a
    // fourth is not added.
    if (reduceMotion || flights.size() >= most)
        return flights;
    QList<DockFlight> more = flights;
    more.append(flight);
    return more;
}

DockFlight::Place DockFlight::at(double t) const
{
    // A backward flight runs the same curve from its end, so at t 0 it sits at `to`, shrunk to 0.3
    // and fully faded.
    if (back)
        t = 1 - t;
    const QPointF center = from.center() + t * (to.center() - from.center());
    // Scale falls linearly to 0.3 at t 1. Opacity holds at 1 until t 0.6, then falls to 0 at t 1:
    // at t 0.8 the scale is 0.44 and the opacity 0.5.
    const qreal scale = t <= 0 ? 1 : 1 - 0.7 * std::min(t, 1.0);
    const qreal opacity = t < 0.6 ? 1 : std::max(0.0, 1 - (t - 0.6) / 0.4);
    return {center, scale, opacity};
}

FlightView::FlightView(const DockFlight &flight, std::optional<double> frozen, FlightFace face, QWidget *parent)
    : QWidget(parent)
    , m_flight(flight)
    , m_frozen(frozen)
    , m_face(std::move(face))
    , m_t(new Transition(this, 0))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_t, &Transition::finished, this, [this] {
        // Only a finish at 1 counts as a landing.
        if (m_t->value() == 1)
            emit landed();
    });
}

double FlightView::progress() const
{
    return m_frozen.value_or(m_t->value());
}

void FlightView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A frozen flight never animates, and m_started keeps a second show from restarting the
    // flight.
    if (m_frozen || m_started)
        return;
    m_started = true;
    m_t->animateTo(1, m_flight.back ? Motion::settle() : Motion::collapse());
}

void FlightView::paintEvent(QPaintEvent *)
{
    if (!m_face)
        return;
    const DockFlight::Place place = m_flight.at(progress());
    if (place.opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(place.opacity);
    painter.translate(place.center);
    painter.scale(place.scale, place.scale);
    const QSizeF size = m_flight.from.size();
    // The face draws around the origin, which the translate moved to the flight's centre, in a box
    // the size of `from`.
    m_face(painter, m_flight, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
}

DockFlights::DockFlights(QWidget *view, Flights *flights, std::optional<double> frozen, FlightFace face)
    : QObject(view)
    , m_overlay(new QWidget(view))
    , m_flights(flights)
    , m_frozen(frozen)
    , m_face(std::move(face))
{
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setGeometry(view->rect());
    m_overlay->show();
    view->installEventFilter(this);
    connect(flights, &BindingSignals::changed, this, &DockFlights::follow);
    follow();
}

QList<FlightView *> DockFlights::views() const
{
    QList<FlightView *> shown;
    // Views come back in the list's order, and listed flights that have no view are skipped.
    for (const DockFlight &flight : m_flights->value()) {
        if (FlightView *view = m_views.value(flight.id))
            shown.append(view);
    }
    return shown;
}

void DockFlights::follow()
{
    // Each listed flight keeps its view or gets a new one. Whatever is left in m_views belongs to
    // flights no longer listed and is deleted later, since removal can start from inside a view's
    // own landed signal.
    QHash<QUuid, QPointer<FlightView>> kept;
    for (const DockFlight &flight : m_flights->value()) {
        FlightView *view = m_views.take(flight.id);
        if (!view) {
            view = new FlightView(flight, m_frozen, m_face, m_overlay);
            view->setGeometry(m_overlay->rect());
            connect(view, &FlightView::landed, this, [this, id = flight.id] { land(id); });
            view->show();
        }
        kept.insert(flight.id, view);
    }
    for (const QPointer<FlightView> &gone : std::as_const(m_views)) {
        if (gone)
            gone->deleteLater();
    }
    m_views = kept;
    // Raising the overlay keeps the flights above children added to the view after it.
    m_overlay->raise();
}

void DockFlights::land(const QUuid &id)
{
    // The list is held through a QPointer, so landings after the list is destroyed are ignored.
    if (!m_flights)
        return;
    QList<DockFlight> left = m_flights->value();
    left.removeIf([&id](const DockFlight &flight) { return flight.id == id; });
    m_flights->set(left);
}

bool DockFlights::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        m_overlay->setGeometry(static_cast<QWidget *>(watched)->rect());
        for (const QPointer<FlightView> &view : std::as_const(m_views)) {
            if (view)
                view->setGeometry(m_overlay->rect());
        }
    }
    return QObject::eventFilter(watched, event);
}

DockFlights *dockFlights(QWidget *view, DockFlights::Flights *flights, std::optional<double> frozen, FlightFace face)
{
    return new DockFlights(view, flights, frozen, std::move(face));
}

} // namespace HarbrixUI
