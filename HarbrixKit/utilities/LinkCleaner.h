#pragma once

#include <QString>

namespace HarbrixKit {

// Removes tracking parameters from a link's query: every item whose name begins
// with "utm_" and every click or campaign identifier of a fixed list, matched
// without regard to letter case on the name as encoded in the link. Values,
// other items, their order and everything outside the query stay as they were.
// Links are taken and given as their encoded text: a QUrl decodes escapes of
// plain characters ("%5F", "%7e"), which would change what matches and what
// is kept.
namespace LinkCleaner {

[[nodiscard]] bool isTracking(const QString &name);

// The link without its tracking items (no "?" when none remain), or the very
// same link when there is nothing to remove or it cannot be taken apart.
[[nodiscard]] QString clean(const QString &link);

// How many of the link's query items are tracking ones.
[[nodiscard]] int trackingCount(const QString &link);

} // namespace LinkCleaner
} // namespace HarbrixKit
