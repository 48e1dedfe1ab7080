/*
 * Builds, checks and removes one D-Bus session service file for a program. contents() renders the
 * file text from the bus name and the quoted command words. status() compares the file on disk
 * with that text byte for byte, and registerAgent and unregisterAgent write or delete the file
 * under servicesFolder().
 */
#include "Platform/LaunchAgent.h"

#include "Platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace Platform {

namespace {

// One word of an Exec line: the bus splits it as a shell would.
QString quoted(const QString &word)
{
    // Backslashes are doubled first, so the backslashes added for the other characters are not
    // doubled again; a"b becomes "a\"b".
    QString escaped = word;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    escaped.replace(u'$', QStringLiteral("\\$"));
    escaped.replace(u'`', QStringLiteral("\\`"));
    return u'"' + escaped + u'"';
}

} // namespace

LaunchAgent::LaunchAgent(QString fileName, QString busName, QStringList command)
    : m_fileName(std::move(fileName))
    , m_busName(std::move(busName))
    , m_command(std::move(command))
{}

QString LaunchAgent::servicesFolder()
{
    return UserFolders::applicationSupport() + QStringLiteral("/dbus-1/services");
}

QString LaunchAgent::path() const
{
    return servicesFolder() + u'/' + m_fileName;
}

QByteArray LaunchAgent::contents() const
{
    QStringList words;
    for (const QString &word : m_command)
        words.append(quoted(word));
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(m_busName, words.join(u' '));
    return text.toUtf8();
}

LaunchAgent::Status LaunchAgent::status() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    return file.readAll() == contents() ? Status::enabled : Status::notRegistered;
}

bool LaunchAgent::registerAgent()
{
    if (!QDir().mkpath(servicesFolder()))
        return false;
    // QSaveFile writes to a temporary file and replaces the service file only on commit, so a
    // failed write leaves any earlier file intact.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents());
    return file.commit();
}

bool LaunchAgent::unregisterAgent()
{
    // Also true when nothing was there to remove.
    return QFile::remove(path()) || !QFile::exists(path());
}

} // namespace Platform
