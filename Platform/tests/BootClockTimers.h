#pragma once

#include <QDir>
#include <QFile>

// How many timers of this process count on the boot clock and are running,
// read from the kernel's view of its timerfds ("clockid: 7" is CLOCK_BOOTTIME).
inline int runningBootClockTimers()
{
    int count = 0;
    const QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString &fd : fdinfo.entryList(QDir::Files)) {
        QFile file(fdinfo.filePath(fd));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        if (text.contains("\nclockid: 7\n") && !text.contains("it_value: (0, 0)"))
            ++count;
    }
    return count;
}
