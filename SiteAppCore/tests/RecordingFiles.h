/*
 * Wraps a real DiskFiles so tests can see which changing file operations the code made, and can
 * make chosen ones fail. Each write, copy, move, remove, trash and removeDefaults call is logged
 * first and then checked against the failure rules in the order they were added; the first match
 * throws a SystemError with EIO before the disk is touched, so a failed call still shows in the
 * log but changes nothing. Reads, listings and size queries pass straight through without being
 * recorded. A mutex guards the call log, so calls can be logged and read from other threads.
 */
#pragma once

#include "SiteAppCore/files/DiskFiles.h"

#include "Platform/SystemError.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <cerrno>
#include <functional>

namespace SiteAppCore {

// Files on disk that record every changing call and fail the calls a rule
// names, with the platform's error.
class RecordingFiles : public Files
{
public:
    struct Call
    {
        QString operation;
        QString path; // the source for copy and move

        bool operator==(const Call &) const = default;
    };
    using Rule = std::function<bool(const QString &operation, const QString &path)>;

    explicit RecordingFiles(bool trashes = false)
        : m_disk(trashes)
    {}

    // Fails every call of the operation whose path ends with `ending`.
    void failOn(const QString &operation, const QString &ending)
    {
        // Both strings are captured by value, so the rule stays valid after the caller's strings
        // are gone. Example: failOn("move", ".app") fails a move whose source ends in .app, since
        // move records its source.
        m_rules.append([operation, ending](const QString &op, const QString &path) {
            return op == operation && path.endsWith(ending);
        });
    }
    void failWhen(Rule rule) { m_rules.append(std::move(rule)); }
    void clearFailures() { m_rules.clear(); }

    [[nodiscard]] QList<Call> calls() const
    {
        const QMutexLocker locker(&m_lock);
        return m_calls;
    }
    // Filters a snapshot taken under the lock, so the lock is not held while comparing.
    [[nodiscard]] QList<Call> calls(const QString &operation) const
    {
        QList<Call> matching;
        for (const Call &call : calls()) {
            if (call.operation == operation)
                matching.append(call);
        }
        return matching;
    }
    void forget()
    {
        const QMutexLocker locker(&m_lock);
        m_calls.clear();
    }

    bool exists(const QString &path) const override { return m_disk.exists(path); }
    std::optional<QByteArray> read(const QString &path) const override { return m_disk.read(path); }
    QStringList list(const QString &folder) const override { return m_disk.list(folder); }
    qint64 allocatedSize(const QString &path) const override { return m_disk.allocatedSize(path); }

    void write(const QByteArray &data, const QString &path) override
    {
        record(QStringLiteral("write"), path);
        m_disk.write(data, path);
    }
    void copy(const QString &from, const QString &to) override
    {
        record(QStringLiteral("copy"), from);
        m_disk.copy(from, to);
    }
    void move(const QString &from, const QString &to) override
    {
        record(QStringLiteral("move"), from);
        m_disk.move(from, to);
    }
    void remove(const QString &path) override
    {
        record(QStringLiteral("remove"), path);
        m_disk.remove(path);
    }
    // clearQuarantine is logged but neither checked against the rules nor passed to the disk, so
    // it never fails and changes no file.
    void clearQuarantine(const QString &path) override
    {
        const QMutexLocker locker(&m_lock);
        m_calls.append({QStringLiteral("clearQuarantine"), path});
    }
    void trash(const QString &path) override
    {
        record(QStringLiteral("trash"), path);
        m_disk.trash(path);
    }
    void removeDefaults(const QString &domain, const QString &propertyListPath) override
    {
        // Recorded under the property-list path, so rules and call filters match that path, not
        // the domain.
        record(QStringLiteral("removeDefaults"), propertyListPath);
        // The domain's own file lies in the user's real preferences; only the
        // property-list file given here belongs to the test.
        Q_UNUSED(domain);
        m_disk.remove(propertyListPath);
    }

private:
    // The lock covers only the append, and the rules run outside it, so a rule may call calls()
    // itself without deadlocking on the non-recursive mutex.
    void record(const QString &operation, const QString &path)
    {
        {
            const QMutexLocker locker(&m_lock);
            m_calls.append({operation, path});
        }
        for (const Rule &rule : m_rules) {
            if (rule(operation, path))
                throw Platform::SystemError(EIO, QStringLiteral("%1 failed for the test").arg(operation), path);
        }
    }

    DiskFiles m_disk;
    QList<Rule> m_rules;
    QList<Call> m_calls;
    mutable QMutex m_lock;
};

} // namespace SiteAppCore
