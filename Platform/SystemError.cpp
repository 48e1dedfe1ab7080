/*
 * Builds a SystemError whose message joins the action, the path and the system text for the
 * current errno.
 */
#include "Platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace Platform {

SystemError SystemError::fromErrno(const QString &action, const QString &path)
{
    // Read first, because building the QStrings below may change errno.
    const int code = errno;
    return SystemError(code,
                       QStringLiteral("%1 %2: %3").arg(action, path, QString::fromLocal8Bit(strerror(code))),
                       path);
}

} // namespace Platform
