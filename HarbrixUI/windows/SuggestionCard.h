#pragma once

#include "HarbrixKit/models/TickState.h"
#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace HarbrixUI {

class RollingNumber;
class TextBlock;
class TickBox;

// One suggestion in a list of them: a symbol, or a tick box, at the leading
// side; the title with an optional byte count, the reason in full, an
// optional one-line detail and an optional busy line; and an optional
// capsule button that runs `open`.
class SuggestionCard final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    struct Tick
    {
        HarbrixKit::TickState state = HarbrixKit::TickState::off;
        bool enabled = true;
        std::optional<QString> label; // none: the card's title
        std::function<void()> toggle;
    };

    static constexpr qreal padding = 12;
    static constexpr qreal spacing = 12;
    static constexpr qreal cornerRadius = 14;

    SuggestionCard(const QString &title, std::optional<qint64> size, const QString &reason,
                   const std::optional<QString> &detail, const QString &symbol, const std::optional<QString> &busy,
                   const std::optional<QString> &openTitle, bool chevron, const std::optional<Tick> &tick,
                   std::function<void()> open, QWidget *parent = nullptr);

    [[nodiscard]] TickBox *tickBox() const { return m_tickBox; }
    [[nodiscard]] QWidget *symbolView() const { return m_symbol; }
    [[nodiscard]] RollingNumber *sizeNumber() const { return m_size; }
    [[nodiscard]] TextBlock *reasonText() const { return m_reason; }
    [[nodiscard]] TextBlock *detailText() const { return m_detail; }
    [[nodiscard]] TextBlock *busyText() const { return m_busy; }
    [[nodiscard]] QAbstractButton *openButton() const { return m_open; }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    [[nodiscard]] QString accessibleLabel() const override { return m_spoken; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_spoken;
    TickBox *m_tickBox = nullptr;
    QWidget *m_symbol = nullptr;
    RollingNumber *m_size = nullptr;
    TextBlock *m_reason = nullptr;
    TextBlock *m_detail = nullptr;
    TextBlock *m_busy = nullptr;
    QAbstractButton *m_open = nullptr;
};

} // namespace HarbrixUI
