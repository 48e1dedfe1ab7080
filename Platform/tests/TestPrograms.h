#pragma once

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

// The programs the tests start, each with the Debian package that has it, as
// scripts/test-programs lists them: scripts/setup installs them and
// scripts/test stops before any test when one is missing. Tests look their
// programs up here, so a program the list leaves out fails the test that
// starts it instead of going uninstalled.
namespace TestPrograms {

struct Listed
{
    QString program; // a name on the PATH, or a whole path
    QString package;
};

inline const QList<Listed> &listed()
{
    static const QList<Listed> programs = [] {
        QList<Listed> read;
        QFile file(QStringLiteral(TARVOCK_SOURCE_DIR "/scripts/test-programs"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return read;
        while (!file.atEnd()) {
            const QStringList words =
                QString::fromUtf8(file.readLine()).section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
            if (words.size() >= 2)
                read.append({words.at(0), words.at(1).trimmed()});
        }
        return read;
    }();
    return programs;
}

// The package of `program`; for one the list leaves out, none, and the
// test fails.
inline QString packageOf(const QString &program)
{
    for (const Listed &one : listed()) {
        if (one.program == program || QFileInfo(one.program).fileName() == program)
            return one.package;
    }
    ADD_FAILURE() << qPrintable(program)
                  << " is not in scripts/test-programs, so scripts/setup does not install it: add it there";
    return {};
}

// Where `program` is: its listed path, or where the PATH has it; empty when
// this machine lacks it.
inline QString find(const QString &program)
{
    packageOf(program);
    for (const Listed &one : listed()) {
        if (QFileInfo(one.program).isAbsolute() && QFileInfo(one.program).fileName() == program)
            return QFileInfo(one.program).isExecutable() ? one.program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The programs among `programs` that this machine lacks, each named with its
// package; empty when it has them all.
inline QString missing(const QStringList &programs)
{
    QStringList lacking;
    for (const QString &program : programs) {
        if (find(program).isEmpty())
            lacking.append(QStringLiteral("%1 (Debian's %2)").arg(program, packageOf(program)));
    }
    if (lacking.isEmpty())
        return {};
    return QStringLiteral("not installed: %1; scripts/setup installs them").arg(lacking.join(QStringLiteral(", ")));
}

// A test that needs the run's session bus and finds none.
inline QString noSessionBus()
{
    return QStringLiteral("no session bus: scripts/test runs the tests inside one of their own, with dbus-run-session (Debian's %1)")
        .arg(packageOf(QStringLiteral("dbus-run-session")));
}

// A test that needs the run's Secret Service and finds none.
inline QString noSecretService()
{
    return QStringLiteral("no Secret Service (org.freedesktop.secrets) answers on the session bus: scripts/test starts "
                          "gnome-keyring-daemon (Debian's %1) for the tests")
        .arg(packageOf(QStringLiteral("gnome-keyring-daemon")));
}

// Whether this run was set up to have every listed program, as scripts/test
// is: there a test that cannot start what it needs fails instead of skipping.
inline bool required()
{
    return qEnvironmentVariable("TARVOCK_TEST_PROGRAMS") == QLatin1String("required");
}

} // namespace TestPrograms

// Skips the test when `what` names something it needs and could not start.
// In a run that must have everything (scripts/test) it fails instead: a
// skip there would report a missing install step as a pass.
#define SKIP_WHEN_MISSING(what)                                                                                        \
    if (const QString missing_ = (what); missing_.isEmpty()) {                                                         \
    } else if (TestPrograms::required())                                                                               \
        FAIL() << qPrintable(missing_) << " (this run requires every program the tests start)";                       \
    else                                                                                                               \
        GTEST_SKIP() << qPrintable(missing_)
