#pragma once

#include <QDateTime>
#include <QFuture>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace SiteAppCore {

// Keeps a made app's persistent web cache from growing without bound: when
// its web folder has grown past a cap and the last trim is a day old, the
// disk cache goes once the page has loaded. Cookies and local storage stay,
// so the user stays signed in.
namespace CacheTrim {

inline constexpr qint64 cap = 41'943'040; // 40 MiB
inline constexpr double every = 86'400;   // seconds between two trims
// The kinds of website data a trim removes: the disk cache only.
inline const QString diskCache = QStringLiteral("WKWebsiteDataTypeDiskCache");
inline const QSet<QString> types{diskCache};

// What the trimmer needs of the made app's web view.
class View
{
public:
    virtual ~View() = default;
    // False for a private, in-memory data store.
    [[nodiscard]] virtual bool isPersistent() const = 0;
    [[nodiscard]] virtual bool isLoading() const = 0;
    // Asks the store to remove all its data of these kinds; `done` is called
    // once, on the GUI thread, when it has.
    virtual void removeData(const QSet<QString> &types, std::function<void()> done) = 0;
};

struct Places
{
    QString webFolder; // measured before and after a trim
    QString marker;    // empty file whose modification time is the last trim

    bool operator==(const Places &) const = default;
};

struct Result
{
    qint64 before = 0;
    qint64 after = 0; // equals before when nothing was trimmed
    bool trimmed = false;

    bool operator==(const Result &) const = default;
};

// The places of the app with this bundle identifier ("tarvock-app" when it has
// none): its web folder under the user's caches, the marker under its
// application support folder.
[[nodiscard]] Places places(const QString &bundleId);

[[nodiscard]] bool shouldTrim(const std::optional<QDateTime> &lastTrim, const QDateTime &now, qint64 sizeBytes,
                              qint64 cap);

// Allocated bytes of every file below the folder; symbolic links are counted
// as themselves, never followed. A missing folder is 0.
[[nodiscard]] qint64 folderSize(const QString &folder);

// Calls `done` once a second has passed on the monotonic clock.
using Pause = std::function<void(std::function<void()> done)>;
[[nodiscard]] Pause secondPause();

// One run on the GUI thread; the measurements run on worker threads. Absent
// for a view whose store is not persistent. The view must outlive the run.
[[nodiscard]] QFuture<std::optional<Result>> run(View &view, const Places &places, qint64 cap,
                                                 const QDateTime &now, const Pause &pause = secondPause());

} // namespace CacheTrim
} // namespace SiteAppCore
