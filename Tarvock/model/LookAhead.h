#pragma once

#include "SiteAppCore/lookup/SiteFacts.h"
#include "SiteAppCore/lookup/SiteLookup.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

namespace Tarvock {

// A look-up started while the user types: it waits a short pause, then looks
// the site up. Its facts are absent when it was cancelled first. A later
// look-up for the same address takes its facts over instead of asking again.
class LookAhead : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pause{400};

    LookAhead(const QUrl &address, const SiteAppCore::SiteLookup &lookup, QObject *parent = nullptr);
    ~LookAhead() override;

    [[nodiscard]] const QUrl &address() const { return m_address; }
    [[nodiscard]] QFuture<std::optional<SiteAppCore::SiteFacts>> facts() const { return m_future; }
    void cancel();

private:
    void look();
    void finish(const std::optional<SiteAppCore::SiteFacts> &facts);

    QUrl m_address;
    SiteAppCore::SiteLookup m_lookup;
    QTimer m_timer;
    QFuture<SiteAppCore::SiteFacts> m_looking;
    QPromise<std::optional<SiteAppCore::SiteFacts>> m_promise;
    QFuture<std::optional<SiteAppCore::SiteFacts>> m_future;
    bool m_finished = false;
};

} // namespace Tarvock
