/*
 * Gathers machine and user facts for the support report from os-release files, firmware data, Qt's
 * system info and the password database. Each fact has a fallback when its source is missing.
 */
#include "HarbrixKit/config/SystemFacts.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace HarbrixKit::SystemFacts {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes, which later give an empty name or model.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shell-style value: double quotes take backslash escapes, single quotes
// take the text as it stands.
QString unquote(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.mid(1, value.size() - 2);
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString result;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash is dropped and the next character kept as it stands, so the inner text a\"b
        // gives a"b. A backslash that is the last inner character is kept.
        if (inner.at(i) == u'\\' && i + 1 < inner.size())
            ++i;
        result.append(inner.at(i));
    }
    return result;
}

} // namespace

QString prettyName(const QByteArray &osRelease)
{
    const QString text = QString::fromUtf8(osRelease);
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("PRETTY_NAME=")))
            return unquote(line.mid(12).trimmed());
    }
    return {};
}

QString systemVersion()
{
    // /etc is tried before /usr/lib. Qt's product name is used only when neither file gives a
    // name.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const QString name = prettyName(readFile(QLatin1String(path)));
        if (!name.isEmpty())
            return name;
    }
    return QSysInfo::prettyProductName();
}

QString hardwareModel()
{
    return QString::fromUtf8(readFile(QStringLiteral("/sys/class/dmi/id/product_name"))).trimmed();
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

QString userName()
{
    // The password database entry wins; USER is read only when that lookup fails.
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace HarbrixKit::SystemFacts
