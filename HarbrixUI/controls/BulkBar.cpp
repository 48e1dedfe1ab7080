/*
 * Builds a one-row bar for ticking or selecting list rows in bulk. Both constructors turn their
 * arguments into a count line, optional callbacks and a list of actions, and hand them to build(),
 * which lays out the row once. The tick constructor passes no actions, and the selection
 * constructor passes no tick-all or untick callbacks, so those buttons are never made for it. The
 * accessors return the widgets build() created, or null for buttons left out.
 */
#include "HarbrixUI/controls/BulkBar.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"

#include <QHBoxLayout>

namespace HarbrixUI {

namespace Ticks = HarbrixKit::Copy::Ticks;

BulkBar::BulkBar(qint64 ticked, qint64 of, const std::optional<QString> &size, Untick untick,
                 std::function<void()> tickAllShown, std::function<void()> untickAll, QWidget *trailing,
                 QWidget *parent)
    : QWidget(parent)
{
    // The untick title follows the Untick choice: shown gets the shown-rows wording and all gets
    // the plain one. canUntick is true only for a positive count, so 0 of 40 leaves the button
    // disabled.
    build(Ticks::count(ticked, of, size), std::move(tickAllShown), std::move(untickAll), ticked > 0,
          untick == Untick::shown ? Ticks::noneShown() : Ticks::none(), {}, trailing);
}

BulkBar::BulkBar(qint64 selected, const QList<Action> &actions, QWidget *parent)
    : QWidget(parent)
{
    // mid(0, actionLimit) keeps at most three actions: five passed in make three buttons, and
    // fewer pass through whole.
    build(Ticks::selected(selected), {}, {}, false, Ticks::none(), actions.mid(0, actionLimit), nullptr);
}

QString BulkBar::line() const
{
    return m_line->text();
}

void BulkBar::build(const QString &line, std::function<void()> tickAllShown, std::function<void()> untickAll,
                    bool canUntick, const QString &untickTitle, const QList<Action> &actions, QWidget *trailing)
{
    setMinimumHeight(int(minimumHeight));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    // An empty std::function tests false, so each of these buttons is made only when its callback
    // is given.
    if (tickAllShown) {
        m_tickAll = new PillButton(Ticks::allShown(), {}, this);
        connect(m_tickAll, &QAbstractButton::clicked, this, std::move(tickAllShown));
        row->addWidget(m_tickAll);
    }
    if (untickAll) {
        m_untick = new PillButton(untickTitle, {}, this);
        m_untick->setEnabled(canUntick);
        connect(m_untick, &QAbstractButton::clicked, this, std::move(untickAll));
        row->addWidget(m_untick);
    }
    m_line = new TextBlock(line, Font::smallNumber(), Ink::secondary(), this);
    m_line->setMaximumLines(1);
    // The extra padding comes only when the tick-all button sits before the count.
    if (m_tickAll)
        row->addSpacing(int(linePadding));
    row->addWidget(m_line, 0, Qt::AlignVCenter);
    // Layouts put no spacing beside a spacer, so it carries the bar's.
    row->addSpacing(int(spacing));
    // The stretch pushes the trailing content and the action buttons to the right end of the row.
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing);
    for (const Action &action : actions) {
        auto *button = new PillButton(action.title, {}, this);
        // The connection holds its own copy of action.run, so the caller's Action list need not
        // outlive the bar.
        connect(button, &QAbstractButton::clicked, this, action.run);
        row->addWidget(button);
        m_actions.append(button);
    }
}

} // namespace HarbrixUI
