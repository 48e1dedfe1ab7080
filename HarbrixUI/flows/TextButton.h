#pragma once

#include "HarbrixUI/look/AccessibleControl.h"
#include "HarbrixUI/look/DynamicColor.h"

#include <QAbstractButton>
#include <QFont>

#include <optional>

namespace HarbrixUI {

// A button without chrome: its title in the accent's ink, like a link, or in
// an ink of its own, with the pointing hand over it. Disabled, it dims; with
// the focus from the keyboard, it is underlined in the accent.
class TextButton final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    TextButton(const QString &title, const QFont &font, QWidget *parent = nullptr);

    // Draws the title in `ink` instead of the accent's.
    void setInk(const DynamicColor &ink);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Link; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    std::optional<DynamicColor> m_ink;
};

} // namespace HarbrixUI
