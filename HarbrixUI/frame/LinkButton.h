#pragma once

#include "HarbrixUI/look/AccessibleControl.h"

#include <QAbstractButton>
#include <QUrl>

namespace HarbrixUI {

// Text in the accent's ink that opens an address through the system calls
// of its environment; underlined while the pointer is over it. When the
// desktop does not open the address, a tooltip at the link says so.
class LinkButton final : public QAbstractButton, public AccessibleControl
{
    Q_OBJECT

public:
    LinkButton(const QString &text, const QUrl &url, const QFont &font, QWidget *parent = nullptr);

    [[nodiscard]] QUrl url() const { return m_url; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] QAccessible::Role accessibleRole() const override { return QAccessible::Link; }
    [[nodiscard]] QString accessibleLabel() const override { return text(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void open();

    QUrl m_url;
    bool m_hovered = false;
};

} // namespace HarbrixUI
