#include "HarbrixUI/frame/LinkButton.h"

#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"

#include <QPainter>

#include <cmath>

namespace HarbrixUI {

LinkButton::LinkButton(const QString &text, const QUrl &url, const QFont &font, QWidget *parent)
    : QAbstractButton(parent)
    , m_url(url)
{
    AccessibleControl::installAccessibility();
    FocusRing::watch(this);
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { macCallsOf(this).open(m_url); });
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height())));
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont shown = font();
    shown.setUnderline(m_hovered || FocusRing::shows(this));
    painter.setFont(shown);
    painter.setPen(accentOf(this).ink.resolve(this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void LinkButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace HarbrixUI
