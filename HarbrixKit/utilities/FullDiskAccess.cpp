/*
 * Tells whether the process may read protected files by opening them. open reports the outcome
 * from errno. isGranted walks probePaths in order through an injected probe, so callers can
 * substitute open. The first probe that is not missing settles the answer.
 */
#include "HarbrixKit/utilities/FullDiskAccess.h"

#include "Platform/UserFolders.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace HarbrixKit::FullDiskAccess {

const QStringList &probePaths()
{
    // The home path is resolved once, on the first call.
    static const QStringList paths{
        QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db"),
        Platform::UserFolders::home() + QStringLiteral("/Library/Safari/CloudTabs.db"),
    };
    return paths;
}

Opened open(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return Opened::opened;
    }
    return errno == ENOENT ? Opened::missing : Opened::refused;
}

bool isGranted(const std::function<Opened(const QString &)> &probe, bool skip)
{
    if (skip)
        return false;
    for (const QString &path : probePaths()) {
        const Opened result = probe(path);
        if (result != Opened::missing)
            return result == Opened::opened;
    }
    return false;
}

} // namespace HarbrixKit::FullDiskAccess
