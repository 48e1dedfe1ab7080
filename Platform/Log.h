#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace Platform {

// The system log with a subsystem and a category per area. Entries go to the
// systemd journal when one runs, and this run's entries stay in memory so the
// support report can read them. Nothing is written to standard output.
class Log
{
public:
    enum class Level { Debug, Info, Error, Fault };

    struct Entry
    {
        QDateTime time;
        QString subsystem;
        QString category;
        Level level = Level::Info;
        QString message;

        bool operator==(const Entry &) const = default;
    };

    Log(QString subsystem, QString category);

    void debug(const QString &message) const { write(Level::Debug, message); }
    void info(const QString &message) const { write(Level::Info, message); }
    void error(const QString &message) const { write(Level::Error, message); }
    void fault(const QString &message) const { write(Level::Fault, message); }
    void write(Level level, const QString &message) const;

    [[nodiscard]] QString subsystem() const { return m_subsystem; }
    [[nodiscard]] QString category() const { return m_category; }

    // This run's entries of one subsystem, oldest first.
    [[nodiscard]] static QList<Entry> entries(const QString &subsystem);

    // A plain process log line, like the platform's NSLog: standard error and
    // the journal, never standard output.
    static void process(const QString &message);

private:
    QString m_subsystem;
    QString m_category;
};

} // namespace Platform
