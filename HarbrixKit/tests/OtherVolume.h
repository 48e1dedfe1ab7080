#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

// A temporary folder on another device than the system's temporary folder
// (the shared-memory file system), or null when this machine has none.
inline std::unique_ptr<QTemporaryDir> otherVolumeFolder()
{
    struct stat temporary;
    struct stat shared;
    if (::stat(QFile::encodeName(QDir::tempPath()).constData(), &temporary) != 0
        || ::stat("/dev/shm", &shared) != 0 || temporary.st_dev == shared.st_dev)
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/other-volume-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    return folder;
}
