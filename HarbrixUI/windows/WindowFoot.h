#pragma once

#include <QObject>

class QWidget;

namespace HarbrixUI {

// The padding of a window's foot: the sides and the bottom inset by an edge
// of at least 18 points and, with the rule, a hairline along the top with 18
// points of room below it. Applying it again to the same widget replaces it.
class WindowFoot final : public QObject
{
    Q_OBJECT

public:
    static constexpr qreal smallestEdge = 18;
    static constexpr qreal ruleRoom = 18;

    [[nodiscard]] qreal edge() const { return m_edge; }
    [[nodiscard]] bool rule() const { return m_rule; }

private:
    friend WindowFoot *windowFoot(QWidget *content, qreal edge, bool rule);

    WindowFoot(QWidget *content, qreal edge, bool rule);
    void apply();

    QWidget *m_content;
    qreal m_edge;
    bool m_rule;
};

WindowFoot *windowFoot(QWidget *content, qreal edge, bool rule);

} // namespace HarbrixUI
