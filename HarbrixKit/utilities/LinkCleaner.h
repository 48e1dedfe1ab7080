#pragma once

#include <QString>
#include <QUrl>

namespace HarbrixKit {

// Removes tracking parameters from a link's query: every item whose name begins
// with "utm_" and every click or campaign identifier of a fixed list, matched
// without regard to letter case on the name as encoded in the link. Values,
// other items, their order and everything outside the query stay as they were.
namespace LinkCleaner {

[[nodiscard]] bool isTracking(const QString &name);

// The link without its tracking items (no "?" when none remain), or the very
// same link when there is nothing to remove or it cannot be taken apart.
[[nodiscard]] QUrl clean(const QUrl &url);

// How many of the link's query items are tracking ones.
[[nodiscard]] int trackingCount(const QUrl &url);

} // namespace LinkCleaner
} // namespace HarbrixKit
