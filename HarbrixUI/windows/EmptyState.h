#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class TextBlock;

// The centred placeholder where a list or area has nothing to show: a
// symbol on an accent tile, a title, an explanatory line and, when given, a
// button.
class EmptyState final : public QWidget
{
    Q_OBJECT

public:
    struct Action
    {
        QString title;
        std::function<void()> run;
    };

    static constexpr qreal lineMaximumWidth = 340;

    EmptyState(const QString &symbol, const QString &title, const QString &line,
               const std::optional<Action> &action, bool prominent, QWidget *parent = nullptr);

    [[nodiscard]] TextBlock *titleText() const { return m_title; }
    [[nodiscard]] TextBlock *lineText() const { return m_line; }
    [[nodiscard]] QAbstractButton *button() const { return m_button; }

private:
    TextBlock *m_title;
    TextBlock *m_line;
    QAbstractButton *m_button = nullptr;
};

} // namespace HarbrixUI
