#pragma once

#include "HarbrixUI/motion/Binding.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

namespace HarbrixUI {

class Transition;

// A copy of something flying from where it was to where it now belongs,
// shrinking and fading as it lands; backwards, from `to` out to `from`.
// Rectangles are in the coordinates of the view that carries the flights;
// the flying copy has the size of `from`.
struct DockFlight
{
    DockFlight(const QRectF &from, const QRectF &to, const QString &tag, bool back);

    QUuid id; // new for every flight made
    QRectF from;
    QRectF to;
    QString tag; // the caller's label for its drawing of the copy
    bool back;

    // The most flights in the air at once.
    static constexpr qsizetype most = 3;

    struct Place
    {
        QPointF center;
        qreal scale;
        qreal opacity;
    };

    // `flights` with `flight` added, unless motion is reduced or `most` fly.
    [[nodiscard]] static QList<DockFlight> admit(const DockFlight &flight, const QList<DockFlight> &flights,
                                                 bool reduceMotion);

    // Where and how the copy is drawn at progress `t`.
    [[nodiscard]] Place at(double t) const;

    bool operator==(const DockFlight &) const = default;
};

// Draws the flying copy of a flight into `box`, the size of its `from`.
using FlightFace = std::function<void(QPainter &painter, const DockFlight &flight, const QRectF &box)>;

// One flight on its way: it flies once, when first shown, on the settle
// spring backwards and the collapse spring forwards, and says when it has
// landed. A frozen one stays at its progress and never lands.
class FlightView final : public QWidget
{
    Q_OBJECT

public:
    FlightView(const DockFlight &flight, std::optional<double> frozen, FlightFace face, QWidget *parent = nullptr);

    [[nodiscard]] const DockFlight &flight() const { return m_flight; }
    [[nodiscard]] double progress() const;

signals:
    void landed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DockFlight m_flight;
    std::optional<double> m_frozen;
    FlightFace m_face;
    Transition *m_t;
    bool m_started = false;
};

// Shows every flight of a caller's list over `view` and takes each out of the
// list when it has landed. Flights take no clicks and say nothing.
class DockFlights final : public QObject
{
    Q_OBJECT

public:
    using Flights = Binding<QList<DockFlight>>;

    [[nodiscard]] QList<FlightView *> views() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend DockFlights *dockFlights(QWidget *view, Flights *flights, std::optional<double> frozen, FlightFace face);

    DockFlights(QWidget *view, Flights *flights, std::optional<double> frozen, FlightFace face);
    void follow();
    void land(const QUuid &id);

    QWidget *m_overlay;
    QPointer<Flights> m_flights;
    std::optional<double> m_frozen;
    FlightFace m_face;
    QHash<QUuid, QPointer<FlightView>> m_views;
};

DockFlights *dockFlights(QWidget *view, DockFlights::Flights *flights, std::optional<double> frozen, FlightFace face);

} // namespace HarbrixUI
