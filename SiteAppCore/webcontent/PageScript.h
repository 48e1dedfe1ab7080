#pragma once

#include <QString>

namespace SiteAppCore {

// A page script of a made app: one function that finds the app's message
// handler by name, does nothing without it, and otherwise runs `body` with
// `handler` and `post(message)`, a promise of the app's answer that rejects
// when the post fails.
[[nodiscard]] QString pageScript(const QString &handler, const QString &body);

} // namespace SiteAppCore
