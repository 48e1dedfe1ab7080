#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points XDG_DATA_HOME and XDG_CONFIG_HOME at fresh temporary folders for the
// life of the object, so a test's Trash and defaults are its own.
class TemporaryUserFolders
{
public:
    TemporaryUserFolders()
        : m_savedData(qgetenv("XDG_DATA_HOME"))
        , m_savedConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    }

    ~TemporaryUserFolders()
    {
        restore("XDG_DATA_HOME", m_savedData);
        restore("XDG_CONFIG_HOME", m_savedConfig);
    }

    TemporaryUserFolders(const TemporaryUserFolders &) = delete;
    TemporaryUserFolders &operator=(const TemporaryUserFolders &) = delete;

    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QByteArray m_savedData;
    QByteArray m_savedConfig;
};
