#pragma once

#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/packs/PackFeed.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace Tarvock {

class RuleHelper;

// The outcomes of one check of the three packs.
struct PackOutcomes
{
    SiteAppCore::PackFeedOutcome blockList;
    SiteAppCore::PackFeedOutcome scriptlets;
    SiteAppCore::PackFeedOutcome gallery;

    bool operator==(const PackOutcomes &) const = default;
};

// Keeps the block lists, scriptlets and gallery current: a check at start
// when one is due, then a daily one; a new block list is compiled by the
// rule-store helper, a new gallery is handed on. All on the GUI thread; the
// refreshes themselves never block it, and two never run at once.
class PackChecks : public QObject
{
    Q_OBJECT

public:
    // The three refreshes, one after the other, with the date the check began.
    using Refresh = std::function<QFuture<PackOutcomes>()>;

    static constexpr qint64 interval = 86'400;  // seconds between daily checks
    static constexpr qint64 tolerance = 3'600;

    PackChecks(const QString &defaults, const QString &helper, Refresh refresh,
               std::function<QDateTime()> clock, QObject *parent = nullptr);
    ~PackChecks() override;

    // The process's checks over the live feeds, the standard defaults and
    // the template's helper.
    [[nodiscard]] static PackChecks &shared();

    // Runs the helper, creates the pack folders, checks now and arms the
    // daily check. `onGallery` runs after a check installed a new gallery.
    void start(std::function<void()> onGallery);
    // Starts a check when one is due and none runs.
    void checkPacks(const QDateTime &now);
    // The daily activity: a check that falls due within its tolerance counts
    // as due, since the activity fires a little before or after the day.
    void scheduledCheck();
    // Nothing until start() ran.
    void runRuleHelper();

    [[nodiscard]] bool checkRunning() const { return m_checkRunning; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] RuleHelper &helper() const { return *m_helper; }
    [[nodiscard]] const QTimer &daily() const { return m_daily; }

    // Whether a check is due after the last counted one, `early` seconds
    // before a day has passed counting as a day.
    [[nodiscard]] static bool due(const std::optional<QDateTime> &last, const QDateTime &now, qint64 early = 0);

    // Where the packs live and what is installed.
    [[nodiscard]] static QString templateResources();
    [[nodiscard]] static QString ruleHelperProgram();
    [[nodiscard]] static QString shippedGalleryFolder();
    [[nodiscard]] static std::optional<SiteAppCore::PackCopy<SiteAppCore::GalleryPack>> currentGallery();
    [[nodiscard]] static qint64 blockListVersion();
    // The live refresh of the three feeds.
    [[nodiscard]] static QFuture<PackOutcomes> refreshFeeds();

signals:
    void checkFinished(const PackOutcomes &outcomes);

private:
    void check(const QDateTime &now, qint64 early);
    void finish(const QDateTime &began, const PackOutcomes &outcomes);

    QString m_defaults;
    RuleHelper *m_helper;
    Refresh m_refresh;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_onGallery;
    QTimer m_daily;
    bool m_started = false;
    bool m_checkRunning = false;
};

} // namespace Tarvock
