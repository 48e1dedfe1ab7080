#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace Tarvock {

// A made app's icon as the file manager would show it, cached for the whole
// process by the bundle's path and modification time: a rebuilt app gets a
// new key and so a fresh icon, an unchanged one is never loaded twice.
namespace AppIcons {

// The icon side in pixels: 80 points at two pixels to the point.
inline constexpr int side = 160;

// The bundle's path, "|" and its modification time in seconds since 1970
// ("0.0" when the time cannot be read).
[[nodiscard]] QString iconKey(const QString &bundle);

// The process-wide cache; GUI thread only.
[[nodiscard]] QHash<QString, QImage> &cache();

// Reads the bundle's icon file, bounded in size and decoding, and draws it at
// side by side pixels; a bundle whose icon is missing or broken gets the
// letter plate of its name. Safe on any thread; empty only when nothing can
// be drawn.
[[nodiscard]] QImage bundleIcon(const QString &bundle);

// The cached icon under `key`, or else the bundle's icon read off the GUI
// thread and stored under `key` (an empty result removes the key). `done`
// runs on the GUI thread, not at all once `context` is gone; the cache is
// filled even then.
void load(const QString &bundle, const QString &key, QObject *context,
          const std::function<void(const QImage &)> &done);

} // namespace AppIcons
} // namespace Tarvock
