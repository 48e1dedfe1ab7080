#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class TextBlock;

// The bar above or below a list whose rows are ticked or selected in bulk:
// the count, Tick All Shown and untick buttons for ticks, up to three
// action buttons for a selection, and any trailing content.
class BulkBar final : public QWidget
{
    Q_OBJECT

public:
    struct Action
    {
        QString title;
        std::function<void()> run;
    };

    enum class Untick { all, shown };

    static constexpr qreal spacing = 8;
    static constexpr qreal minimumHeight = 28;
    static constexpr qreal linePadding = 4;
    static constexpr int actionLimit = 3;

    // For ticks: "ticked of total ticked", with the size text after a comma.
    // Empty actions leave their buttons out; the untick button is enabled
    // while anything is ticked. `trailing`, when given, becomes the bar's.
    BulkBar(qint64 ticked, qint64 of, const std::optional<QString> &size, Untick untick,
            std::function<void()> tickAllShown, std::function<void()> untickAll, QWidget *trailing = nullptr,
            QWidget *parent = nullptr);
    // For a selection: "n selected" and the first three actions.
    BulkBar(qint64 selected, const QList<Action> &actions, QWidget *parent = nullptr);

    [[nodiscard]] QString line() const;
    [[nodiscard]] TextBlock *lineText() const { return m_line; }
    [[nodiscard]] QAbstractButton *tickAllButton() const { return m_tickAll; }
    [[nodiscard]] QAbstractButton *untickButton() const { return m_untick; }
    [[nodiscard]] QList<QAbstractButton *> actionButtons() const { return m_actions; }

private:
    void build(const QString &line, std::function<void()> tickAllShown, std::function<void()> untickAll,
               bool canUntick, const QString &untickTitle, const QList<Action> &actions, QWidget *trailing);

    TextBlock *m_line = nullptr;
    QAbstractButton *m_tickAll = nullptr;
    QAbstractButton *m_untick = nullptr;
    QList<QAbstractButton *> m_actions;
};

} // namespace HarbrixUI
