#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The plain text of a support report: a title, facts, the app's own log
// lines and a footer. The home folder is shortened to "~", lines naming the
// computer or the user are left out, and only the newest lines go in.
namespace HarbrixKit::DiagnosticReport {

inline constexpr qint64 lineLimit = 200;

struct Fact
{
    QString key;
    QString value;

    bool operator==(const Fact &) const = default;
};

// `log` is oldest first; an empty name or home disables the rule using it.
[[nodiscard]] QString text(const QString &app, const QList<Fact> &facts, const QStringList &log,
                           const QString &hostName, const QString &userName, const QString &home);

// The line as it goes into the report, or absent when it names the computer
// or the user as a word, in any letter case.
[[nodiscard]] std::optional<QString> scrub(const QString &line, const QString &hostName,
                                           const QString &userName, const QString &home);

// This run's log entries of the subsystem, oldest first, each on one line as
// "HH:mm:ss category: message".
[[nodiscard]] QStringList logLines(const QString &subsystem);

} // namespace HarbrixKit::DiagnosticReport
