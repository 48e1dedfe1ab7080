/*
 * Runs one delayed look-up and publishes its outcome through a promise whose future is handed out
 * from construction on. The single-shot timer fires look() after the pause, and finish() settles
 * the promise once. cancel(), which the destructor also runs, settles the promise with no facts,
 * so a waiting future completes even when this object goes early.
 */
#include "Tarvock/model/LookAhead.h"

#include "HarbrixKit/utilities/GuiContinuation.h"

namespace Tarvock {

LookAhead::LookAhead(const QUrl &address, const SiteAppCore::SiteLookup &lookup, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_lookup(lookup)
{
    m_future = m_promise.future();
    m_promise.start();
    // QTimer runs on the monotonic clock, so a change of the wall clock
    // neither shortens nor stretches the pause.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LookAhead::look);
    m_timer.start(pause);
}

LookAhead::~LookAhead()
{
    cancel();
}

void LookAhead::cancel()
{
    if (m_finished)
        return;
    m_timer.stop();
    m_looking.cancel();
    finish(std::nullopt);
}

void LookAhead::look()
{
    m_looking = m_lookup.lookUp(m_address);
    HarbrixKit::whenDone(m_looking, this, [this](const SiteAppCore::SiteFacts &facts) { finish(facts); });
}

void LookAhead::finish(const std::optional<SiteAppCore::SiteFacts> &facts)
{
    // m_finished makes a second result impossible, for example from a look-up that completes after
    // cancel().
    if (m_finished)
        return;
    m_finished = true;
    m_promise.addResult(facts);
    m_promise.finish();
}

} // namespace Tarvock
