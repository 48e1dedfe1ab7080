#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

// A launch agent started on demand: a D-Bus session service file in
// $XDG_DATA_HOME/dbus-1/services, so the bus starts the program on the
// first call to its name, as launchd starts an agent for its Mach service.
class LaunchAgent
{
public:
    enum class Status { notRegistered, enabled };

    // `fileName` ends in ".service"; the bus reads no other files there.
    LaunchAgent(QString fileName, QString busName, QStringList command);

    [[nodiscard]] static QString servicesFolder();
    [[nodiscard]] QString path() const;
    // The text the service file holds once registered.
    [[nodiscard]] QByteArray contents() const;

    // Enabled only while the file says exactly what registering writes now,
    // so a file left by a moved or other copy counts as not registered.
    [[nodiscard]] Status status() const;
    // Writes the file atomically; false when it cannot be written.
    bool registerAgent();
    // Removes the file; false when it stays.
    bool unregisterAgent();

private:
    QString m_fileName;
    QString m_busName;
    QStringList m_command;
};

} // namespace Platform
