/*
 * Fills one draft's site facts. The constructor either waits on a look-ahead's future or starts
 * its own look-up, and both routes end in deliver(), which emits found with the spec id. A
 * look-ahead that yields no facts falls back to a look-up of its own.
 */
#include "Tarvock/model/DraftLookup.h"

#include "HarbrixKit/utilities/GuiContinuation.h"

namespace Tarvock {

DraftLookup::DraftLookup(const QUrl &address, const QString &specId, const SiteAppCore::SiteLookup &lookup,
                         const std::optional<QFuture<std::optional<SiteAppCore::SiteFacts>>> &takeOver,
                         QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_specId(specId)
    , m_lookup(lookup)
{
    if (!takeOver) {
        lookUpItself();
        return;
    }
    QFuture<std::optional<SiteAppCore::SiteFacts>> ahead = *takeOver;
    HarbrixKit::whenDone(ahead, this, [this](const std::optional<SiteAppCore::SiteFacts> &facts) {
        if (facts)
            deliver(*facts);
        else
            lookUpItself();
    });
}

void DraftLookup::cancel()
{
    m_cancelled = true;
    // A taken-over future is not cancelled, and its continuation still runs. But lookUpItself and
    // deliver both return once m_cancelled is set, so nothing is reported.
    m_own.cancel();
}

void DraftLookup::lookUpItself()
{
    if (m_cancelled)
        return;
    m_own = m_lookup.lookUp(m_address);
    HarbrixKit::whenDone(m_own, this, [this](const SiteAppCore::SiteFacts &facts) { deliver(facts); });
}

void DraftLookup::deliver(const SiteAppCore::SiteFacts &facts)
{
    if (m_cancelled)
        return;
    emit found(facts, m_specId);
}

} // namespace Tarvock
