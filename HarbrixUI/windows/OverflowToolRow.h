#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace HarbrixUI {

// A one-line row of tool buttons that shows as many tools as its width
// holds, in their order, and moves the rest into a "More" menu; the pinned
// tools always stand at the trailing end.
class OverflowToolRow final : public QWidget
{
    Q_OBJECT

public:
    struct Tool
    {
        QString title; // also the tool's identity
        QString symbol;
        bool enabled = true;
        std::function<void()> run;
    };

    static constexpr qreal rowHeight = 30;
    static constexpr qreal spacing = 4;
    static constexpr qreal gap = 8;

    OverflowToolRow(const QList<Tool> &tools, const QList<Tool> &pinned, QWidget *parent = nullptr);

    // The width a tool's button takes: its title in 12-point semibold,
    // rounded up, and 50 points of padding and symbol.
    [[nodiscard]] static qreal toolWidth(const QString &title);
    // How many leading tools fit `width` beside the pinned ones, keeping
    // room for the "More" menu when not all of them fit.
    [[nodiscard]] static int fittingCount(const QList<Tool> &tools, const QList<Tool> &pinned, qreal width);

    [[nodiscard]] int shownCount() const { return m_shown; }
    [[nodiscard]] QList<QAbstractButton *> toolButtons() const { return m_buttons; }
    [[nodiscard]] QList<QAbstractButton *> pinnedButtons() const { return m_pinned; }
    // The "More" button; hidden while every tool fits.
    [[nodiscard]] QAbstractButton *moreButton() const { return m_more; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<Tool> m_tools;
    QList<Tool> m_pinnedTools;
    QList<QAbstractButton *> m_buttons;
    QList<QAbstractButton *> m_pinned;
    QAbstractButton *m_more;
    int m_shown = 0;
};

} // namespace HarbrixUI
