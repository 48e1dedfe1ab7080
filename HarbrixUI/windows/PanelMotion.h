#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace HarbrixUI {

class MotionClock;
class Transition;

// Moves a floating panel (a frameless top-level widget) in and out: on show
// its content fades in and, unless motion is reduced, springs up from a
// slightly smaller scale about an anchor; on dismissal it fades out and the
// panel is hidden only once the fade has run. A show during a fade-out takes
// over from what is on screen, and the older dismissal never hides the panel
// shown again. Keep one for the life of its panel and use it for every show
// and dismissal of that panel.
class PanelMotion final : public QObject
{
    Q_OBJECT

public:
    // The panel is hidden this long after a dismissal starts: the exit fade
    // and a little more.
    static constexpr double orderOutDelay = 0.22;

    explicit PanelMotion(QObject *parent = nullptr);
    ~PanelMotion() override;

    // `anchor` is a unit point of the panel, x from the left and y from the
    // top: (0.5, 0) grows out of the top centre. With `makeKey` the panel
    // also becomes the active window.
    void show(QWidget *panel, qreal scale, QPointF anchor, bool makeKey, bool reduceMotion);
    void dismiss(QWidget *panel, bool reduceMotion);

    [[nodiscard]] qint64 generation() const { return m_generation; }

    // What is on screen now: the content's opacity, its scale and whether
    // it is fading in, growing or fading out.
    [[nodiscard]] qreal opacity() const;
    [[nodiscard]] qreal scale() const;
    [[nodiscard]] bool isFadingIn() const;
    [[nodiscard]] bool isGrowing() const;
    [[nodiscard]] bool isFadingOut() const { return m_fadingOut; }

private:
    void attach(QWidget *panel);
    void apply();
    void tick();
    void stopWaiting();

    qint64 m_generation = 0;
    QPointer<QWidget> m_panel;
    QPointer<Transition> m_opacity;
    QPointer<Transition> m_grow; // 0 at the starting scale, 1 at full size
    qreal m_from = 1;
    QPointF m_anchor;
    bool m_fadingOut = false;
    // The pending hide of the newest dismissal, stepped by the motion clock.
    qint64 m_ticket = -1;
    qint64 m_dismissedAt = 0;
    QPointer<MotionClock> m_clock;
    QMetaObject::Connection m_waiting;
};

} // namespace HarbrixUI
