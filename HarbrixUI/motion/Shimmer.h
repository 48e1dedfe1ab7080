#pragma once

#include <QVariant>
#include <QWidget>

namespace HarbrixUI {

class Transition;

// A one-shot glint: a soft white band that crosses the view from left to
// right in 0.45 s each time its trigger changes, never when first shown and
// never under reduced motion. Drawn off screen it shows nothing. It takes no
// clicks and only decorates.
class Shimmer final : public QWidget
{
    Q_OBJECT

public:
    explicit Shimmer(const QVariant &trigger, QWidget *parent = nullptr);

    void setTrigger(const QVariant &trigger);
    // Runs one glint.
    void sweep();

    // Where the band's leading stop lies now, in widths of the view: 1 and
    // beyond is past the right edge.
    [[nodiscard]] double bandStart() const;
    [[nodiscard]] bool isSweeping() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariant m_last;
    Transition *m_progress;
};

} // namespace HarbrixUI
