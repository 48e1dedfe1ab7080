#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>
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

// A small file system of the test's own (tmpfs), mounted on a temporary
// folder for the life of the object, so that what a test leaves at its top
// goes with it. Mounting needs the right to (root here); without it the
// volume is not mounted and `problem` says why.
class ScratchVolume
{
public:
    ScratchVolume()
    {
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=4m,mode=0755") == 0)
            m_mounted = true;
        else
            m_problem = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(strerror(errno));
    }

    ~ScratchVolume()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    ScratchVolume(const ScratchVolume &) = delete;
    ScratchVolume &operator=(const ScratchVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString problem() const { return m_problem; }
    QString top() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_problem;
};
