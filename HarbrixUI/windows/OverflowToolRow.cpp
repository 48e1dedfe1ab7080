/*
 * Builds a row of pill buttons from two tool lists and lays them out by hand on every resize.
 * place asks fittingCount how many leading tools fit beside the pinned ones, shows that many
 * buttons from the left, adds the More button after them when tools are left over, and sets the
 * pinned buttons from the right edge. The More menu is built fresh on each click from the tools
 * past m_shown, so it lists exactly the tools the last layout hid. toolWidth is the single width
 * estimate that both fittingCount and sizeHint rely on.
 */
#include "HarbrixUI/windows/OverflowToolRow.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/MenuOpener.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/MenuPalette.h"

#include <QFontMetricsF>
#include <QMenu>

#include <cmath>

namespace HarbrixUI {

namespace {

namespace Tools = HarbrixKit::Copy::Tools;

QAbstractButton *toolButton(const OverflowToolRow::Tool &tool, QWidget *parent)
{
    auto *button = new PillButton(tool.title, {}, parent);
    button->setEnabled(tool.enabled);
    // A tool without run still gets a button, but clicking it does nothing; the row is the
    // connection's context, so the link ends with the row.
    if (tool.run)
        QObject::connect(button, &QAbstractButton::clicked, parent, tool.run);
    return button;
}

} // namespace

OverflowToolRow::OverflowToolRow(const QList<Tool> &tools, const QList<Tool> &pinned, QWidget *parent)
    : QWidget(parent)
    , m_tools(tools)
    , m_pinnedTools(pinned)
    , m_more(new PillButton(Tools::more(), {}, this))
{
    setFixedHeight(int(rowHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const Tool &tool : tools)
        m_buttons.append(toolButton(tool, this));
    for (const Tool &tool : pinned)
        m_pinned.append(toolButton(tool, this));
    m_more->setAccessibleName(Tools::more());
    auto *opener = new MenuOpener(m_more);
    connect(m_more, &QAbstractButton::clicked, this, [this, opener] {
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        MenuPalette::follow(menu);
        // Starts at m_shown, the first tool place hid: with five tools and m_shown 3, the menu
        // offers tools 3 and 4.
        for (qsizetype i = m_shown; i < m_tools.size(); ++i) {
            QAction *action = menu->addAction(m_tools[i].title);
            action->setEnabled(m_tools[i].enabled);
            if (m_tools[i].run)
                connect(action, &QAction::triggered, this, m_tools[i].run);
        }
        opener->popUp(menu);
    });
    place();
}

qreal OverflowToolRow::toolWidth(const QString &title)
{
    static const QFont font = Font::system(12, QFont::DemiBold);
    // For a title whose advance is 40.3, this gives ceil(40.3) = 41 plus 50, so 91.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(title)) + 16 + 6 + 28;
}

int OverflowToolRow::fittingCount(const QList<Tool> &tools, const QList<Tool> &pinned, qreal width)
{
    // With no tools there is no More button either, so nothing is reserved for it.
    if (tools.isEmpty())
        return 0;
    qreal pinnedSum = 0;
    for (const Tool &tool : pinned)
        pinnedSum += toolWidth(tool.title) + spacing;
    // With width 400 and one pinned tool of 91, pinnedSum is 95 and available is 400 - 95 - 8 =
    // 297.
    const qreal available = width - pinnedSum - gap;
    qreal toolsSum = 0;
    for (const Tool &tool : tools)
        toolsSum += toolWidth(tool.title) + spacing;
    // When every tool fits, More stays hidden, so its width is not reserved; three tools of 91
    // cost 3 × 95 = 285, which fits in 297.
    if (toolsSum <= available)
        return int(tools.size());
    // Otherwise room keeps space for More, and the loop stops at the first tool that does not fit,
    // so a shorter tool further on never jumps ahead and the order holds.
    qreal room = available - (toolWidth(Tools::more()) + spacing);
    int count = 0;
    for (const Tool &tool : tools) {
        const qreal needed = toolWidth(tool.title) + spacing;
        if (needed > room)
            break;
        room -= needed;
        ++count;
    }
    return count;
}

QSize OverflowToolRow::sizeHint() const
{
    qreal width = gap;
    // The width needed to show every tool and pinned tool at once, without the More button; each
    // one's trailing spacing is counted.
    for (const Tool &tool : m_tools + m_pinnedTools)
        width += toolWidth(tool.title) + spacing;
    return {int(std::ceil(width)), int(rowHeight)};
}

void OverflowToolRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void OverflowToolRow::place()
{
    // Placement uses each button's own size hint, while the count comes from toolWidth.
    m_shown = fittingCount(m_tools, m_pinnedTools, width());
    qreal x = 0;
    const auto put = [this, &x](QAbstractButton *button) {
        const QSize hint = button->sizeHint();
        button->setGeometry(int(x), (height() - hint.height()) / 2, hint.width(), hint.height());
        button->show();
        x += hint.width() + spacing;
    };
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (i < m_shown)
            put(m_buttons[i]);
        else
            m_buttons[i]->hide();
    }
    const bool overflows = m_shown < m_tools.size();
    if (overflows) {
        put(m_more);
        QStringList rest;
        for (qsizetype i = m_shown; i < m_tools.size(); ++i)
            rest.append(m_tools[i].title);
        // The hidden titles become the More button's accessible description, so assistive tools
        // can tell what the menu holds.
        m_more->setAccessibleDescription(Tools::joined(rest));
    } else {
        m_more->hide();
    }
    // Pinned tools from the trailing edge, whatever room is left.
    qreal right = width();
    for (qsizetype i = m_pinned.size() - 1; i >= 0; --i) {
        const QSize hint = m_pinned[i]->sizeHint();
        right -= hint.width();
        m_pinned[i]->setGeometry(int(right), (height() - hint.height()) / 2, hint.width(), hint.height());
        m_pinned[i]->show();
        right -= spacing;
    }
}

} // namespace HarbrixUI
