#pragma once

#include <QString>

namespace Platform {

// User defaults: each defaults domain (a bundle identifier) keeps its values in
// one INI file, <preferences>/<domain>.ini, read and written through QSettings.
namespace UserDefaults {

// The domain's file; empty for a name that cannot be a plain file name
// (empty, ".", "..", or holding "/" or a NUL character).
[[nodiscard]] QString path(const QString &domain);

// The file of a defaults suite: a suite named by an absolute path keeps its
// values in "<path>.ini", any other suite is a domain as in path().
[[nodiscard]] QString suitePath(const QString &suite);

// Forgets every value of the domain and removes its file; false for a name
// that path() refuses. A domain without a file is already gone.
bool removeDomain(const QString &domain);

} // namespace UserDefaults
} // namespace Platform
