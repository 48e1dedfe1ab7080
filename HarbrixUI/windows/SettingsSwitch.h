#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>

#include <optional>

namespace HarbrixUI {

class GlowSwitch;
class RowTitle;

// A settings row whose control is the kit's switch: a click anywhere on the
// row flips it, and assistive technologies read the row as one switch named
// by its title and detail.
class SettingsSwitch final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    static constexpr qreal verticalPadding = 12;

    SettingsSwitch(const QString &title, const std::optional<QString> &detail, bool on, QWidget *parent = nullptr);

    [[nodiscard]] RowTitle *rowTitle() const { return m_title; }
    [[nodiscard]] GlowSwitch *glowSwitch() const { return m_switch; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    [[nodiscard]] QString accessibleLabel() const override;
    [[nodiscard]] QString accessibleValue() const override;
    [[nodiscard]] bool hidesAccessibleChildren() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Margins around the row (room for glows) take no clicks.
    [[nodiscard]] bool hitButton(const QPoint &pos) const override { return contentsRect().contains(pos); }
    bool event(QEvent *event) override;

private:
    void updateFocusRing();

    RowTitle *m_title;
    GlowSwitch *m_switch;
};

} // namespace HarbrixUI
