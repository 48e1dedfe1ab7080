/*
 * Keeps every entry in a process-wide, mutex-guarded list capped at memoryLimit, and sends it as
 * one datagram to the systemd journal's native socket when that socket exists. write() stores
 * first and sends after releasing the lock. entries() copies one subsystem's entries under the
 * same lock. process() goes to standard error and the journal but is not stored.
 */
#include "Platform/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

// Older entries are dropped past this many; the support report reads far fewer.
const qsizetype memoryLimit = 5000;

struct Memory
{
    QMutex mutex;
    QList<Log::Entry> entries;
};

Memory &memory()
{
    // A function-local static is initialised once on first use, and C++ makes that initialisation
    // thread-safe.
    static Memory instance;
    return instance;
}

int syslogPriority(Log::Level level)
{
    // Standard syslog priorities: debug 7, info 6, error 3, critical 2; a value outside the enum
    // falls back to info.
    switch (level) {
    case Log::Level::Debug: return 7;
    case Log::Level::Info: return 6;
    case Log::Level::Error: return 3;
    case Log::Level::Fault: return 2;
    }
    return 6;
}

void appendField(QByteArray &datagram, const char *key, const QByteArray &value)
{
    // The plain KEY=value line is used only without a newline, since a newline there would end the
    // field early.
    if (!value.contains('\n')) {
        datagram += key;
        datagram += '=';
        datagram += value;
        datagram += '\n';
        return;
    }
    // The journal's binary field form: name, newline, little-endian length, data.
    datagram += key;
    datagram += '\n';
    // Example: "a\nb" gives the key, a newline, the bytes 03 00 00 00 00 00 00 00, then a,
    // newline, b and a closing newline.
    quint64 length = quint64(value.size());
    for (int i = 0; i < 8; ++i)
        datagram += char((length >> (8 * i)) & 0xff);
    datagram += value;
    datagram += '\n';
}

void sendToJournal(int priority, const QString &subsystem, const QString &category, const QString &message)
{
    static const char socketPath[] = "/run/systemd/journal/socket";
    if (!QFileInfo::exists(QString::fromLatin1(socketPath)))
        return;
    QByteArray datagram;
    appendField(datagram, "MESSAGE", message.toUtf8());
    appendField(datagram, "PRIORITY", QByteArray::number(priority));
    appendField(datagram, "SYSLOG_IDENTIFIER", QCoreApplication::applicationName().toUtf8());
    if (!subsystem.isEmpty())
        appendField(datagram, "HARBRIX_SUBSYSTEM", subsystem.toUtf8());
    if (!category.isEmpty())
        appendField(datagram, "HARBRIX_CATEGORY", category.toUtf8());

    // A fresh socket for each message, closed after sending; a failure of socket or sendto drops
    // the message silently.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sizeof counts the closing NUL, so sun_path stays terminated.
    std::memcpy(address.sun_path, socketPath, sizeof(socketPath));
    // MSG_NOSIGNAL keeps a send error from raising SIGPIPE.
    sendto(fd, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL,
           reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    close(fd);
}

} // namespace

Log::Log(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{}

void Log::write(Level level, const QString &message) const
{
    {
        Memory &m = memory();
        QMutexLocker lock(&m.mutex);
        m.entries.append({QDateTime::currentDateTime(), m_subsystem, m_category, level, message});
        // Drops the oldest entries in one call: at 5001 entries, the first one is removed.
        if (m.entries.size() > memoryLimit)
            m.entries.remove(0, m.entries.size() - memoryLimit);
    }
    // Sent outside the lock, so a slow socket does not block other threads that are logging.
    sendToJournal(syslogPriority(level), m_subsystem, m_category, message);
}

QList<Log::Entry> Log::entries(const QString &subsystem)
{
    Memory &m = memory();
    QMutexLocker lock(&m.mutex);
    QList<Entry> result;
    for (const Entry &entry : std::as_const(m.entries)) {
        if (entry.subsystem == subsystem)
            result.append(entry);
    }
    return result;
}

void Log::process(const QString &message)
{
    const QByteArray line = message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    // Info priority, with no subsystem or category fields.
    sendToJournal(6, {}, {}, message);
}

} // namespace Platform
