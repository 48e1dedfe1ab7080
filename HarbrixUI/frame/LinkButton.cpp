/*
 * Shows a link as text sized exactly to its font, underlined on hover or while the focus ring
 * shows, and opens its URL on click through the environment's system calls. The Return key goes to
 * ReturnKey::pressButton before the button's own event handling. When the desktop does not open
 * the URL, the address as shortened by shownAddress goes into a tooltip under the link and into an
 * announcement.
 */
#include "HarbrixUI/frame/LinkButton.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/Announce.h"
#include "HarbrixUI/controls/ReturnKey.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/FocusRing.h"

#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace HarbrixUI {

namespace {

// The address as a person reads it: a mail's address, a page's host and path.
QString shownAddress(const QUrl &url)
{
    // For mailto the path is the mailbox itself, without the scheme.
    if (url.scheme() == u"mailto")
        return url.path();
    // A URL with host h and path /docs/ displays as //h/docs/ here; the two steps below trim it to
    // h/docs.
    QString shown = url.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemoveQuery
                                        | QUrl::RemoveFragment);
    if (shown.startsWith(QLatin1String("//")))
        shown.remove(0, 2);
    if (shown.endsWith(u'/'))
        shown.chop(1);
    return shown;
}

} // namespace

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
    connect(this, &QAbstractButton::clicked, this, &LinkButton::open);
}

// What the desktop does not open is said beside the link, while the
// pointer stays on it, and aloud.
void LinkButton::open()
{
    if (macCallsOf(this).open(m_url))
        return;
    const QString problem = HarbrixKit::Copy::Doing::couldntOpen(shownAddress(m_url));
    // Placed at the link's lower left, and given rect() so the tooltip lasts only while the
    // pointer stays on the link.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), problem, this, rect());
    Announce::say(problem);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text's advance and line height, rounded up, with no padding; minimumSizeHint returns the
    // same size, and the fixed size policy keeps it.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height())));
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont shown = font();
    // Focus from the keyboard underlines as hover does, so the link shows where focus is.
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

bool LinkButton::event(QEvent *event)
{
    // When pressButton handles the event, the base class never sees it.
    return ReturnKey::pressButton(*this, event) || QAbstractButton::event(event);
}

} // namespace HarbrixUI
