#pragma once

#include <QString>

namespace Platform {

// User defaults: each defaults domain (a bundle identifier) keeps its values in
// one INI file, <preferences>/<domain>.ini, read and written through QSettings.
namespace UserDefaults {

// The domain's file; empty for a name that cannot be a plain file name
// (empty, ".", "..", or holding "/" or a NUL character).
[[nodiscard]] QString path(const QString &domain);

// Forgets every value of the domain and removes its file; false for a name
// that path() refuses. A domain without a file is already gone.
bool removeDomain(const QString &domain);

} // namespace UserDefaults
} // namespace Platform
