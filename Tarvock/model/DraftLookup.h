#pragma once

#include "SiteAppCore/lookup/SiteFacts.h"
#include "SiteAppCore/lookup/SiteLookup.h"

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <optional>

namespace Tarvock {

// The look-up whose facts fill one draft: it takes over a look-ahead's facts
// for the same address when there is one, else (or when that yields none)
// looks the site up itself. Once cancelled it never reports.
class DraftLookup : public QObject
{
    Q_OBJECT

public:
    DraftLookup(const QUrl &address, const QString &specId, const SiteAppCore::SiteLookup &lookup,
                const std::optional<QFuture<std::optional<SiteAppCore::SiteFacts>>> &takeOver,
                QObject *parent = nullptr);

    [[nodiscard]] const QString &specId() const { return m_specId; }
    // Cancels only its own look-up, never a look-ahead it took over.
    void cancel();

signals:
    void found(const SiteAppCore::SiteFacts &facts, const QString &specId);

private:
    void lookUpItself();
    void deliver(const SiteAppCore::SiteFacts &facts);

    QUrl m_address;
    QString m_specId;
    SiteAppCore::SiteLookup m_lookup;
    QFuture<SiteAppCore::SiteFacts> m_own;
    bool m_cancelled = false;
};

} // namespace Tarvock
