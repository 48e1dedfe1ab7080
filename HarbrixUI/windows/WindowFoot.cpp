/*
 * Pads a window's foot: a WindowFoot object, parented to the content widget, sets the content's
 * margins and hands a paint part to that widget's Modifiers, keyed on itself. With the rule, the
 * part draws a one-pixel hairline along the top. windowFoot looks for an existing direct
 * WindowFoot child and updates it, so repeated calls adjust one object instead of stacking
 * several.
 */
#include "HarbrixUI/windows/WindowFoot.h"

#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace HarbrixUI {

WindowFoot::WindowFoot(QWidget *content, qreal edge, bool rule)
    : QObject(content)
    , m_content(content)
    , m_edge(edge)
    , m_rule(rule)
{
    apply();
}

void WindowFoot::apply()
{
    // The edge is raised to at least 18 and rounded: 10 gives 18, and 20.4 gives 20.
    const int side = int(std::round(std::max(m_edge, smallestEdge)));
    m_content->setContentsMargins(side, m_rule ? int(ruleRoom) : 0, side, side);
    Modifiers::Part part;
    if (m_rule) {
        part.over = [this](QPainter &painter, const QRectF &rect) {
            painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1), Surface::hairline().resolve(m_content));
        };
    }
    // Keyed on this object, so applying again updates the same entry; without the rule, the part
    // stays empty.
    Modifiers::of(m_content)->set(this, part);
}

WindowFoot *windowFoot(QWidget *content, qreal edge, bool rule)
{
    if (auto *existing = content->findChild<WindowFoot *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->m_edge = edge;
        existing->m_rule = rule;
        existing->apply();
        return existing;
    }
    return new WindowFoot(content, edge, rule);
}

} // namespace HarbrixUI
