/*
 * Announces over a notification center that this process holds the notch, under an id built from
 * its process id. While claimed, an observer re-posts the claim whenever a query arrives;
 * releasing drops the observer before posting the release.
 */
#include "HarbrixUI/frame/NotchClaimer.h"

#include "HarbrixKit/models/NotchClaim.h"
#include "Platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>

namespace HarbrixUI {

namespace {

QString ownId()
{
    return HarbrixKit::NotchClaim::sender(qint32(QCoreApplication::applicationPid()));
}

} // namespace

NotchClaimer::NotchClaimer(Platform::NotificationCenter &center)
    : m_center(center)
{
}

// The token goes first, so no query reaches a claimer that is gone.
NotchClaimer::~NotchClaimer() = default;

void NotchClaimer::setClaimed(bool claimed)
{
    // Repeated calls with the same state post nothing and keep a single observer.
    if (claimed == m_claimed)
        return;
    m_claimed = claimed;
    const QString id = ownId();
    if (claimed) {
        m_center.post(HarbrixKit::NotchClaim::claimName(), id);
        m_token = m_center.observe(HarbrixKit::NotchClaim::queryName(), [this, id](const QString &) {
            if (m_claimed)
                m_center.post(HarbrixKit::NotchClaim::claimName(), id);
        });
    } else {
        m_token.reset();
        m_center.post(HarbrixKit::NotchClaim::releaseName(), id);
    }
}

} // namespace HarbrixUI
