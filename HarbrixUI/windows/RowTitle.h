#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QWidget>

#include <optional>

namespace HarbrixUI {

// The leading side of a settings row: a title over a smaller detail line.
// Both wrap instead of being cut, and assistive technologies read them as
// one element.
class RowTitle final : public QWidget, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal spacing = 2;

    // An empty title still takes its line; an empty detail takes none.
    RowTitle(const std::optional<QString> &title, const std::optional<QString> &detail, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<QString> title() const { return m_title; }
    [[nodiscard]] std::optional<QString> detail() const { return m_detail; }
    void setDetail(const std::optional<QString> &detail);
    // The title and the detail as read aloud together.
    [[nodiscard]] QString spoken() const;

    // Leaves the words to a control that speaks for the whole row.
    void setSpokenByOwner(bool spokenByOwner);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    [[nodiscard]] QString accessibleLabel() const override { return spoken(); }
    void addAccessibleState(QAccessible::State &state) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] bool hasDetail() const { return m_detail && !m_detail->isEmpty(); }

    std::optional<QString> m_title;
    std::optional<QString> m_detail;
    bool m_spokenByOwner = false;
};

} // namespace HarbrixUI
