/*
 * Finds bundle folders and reads their Info.plist. main works out the running program's bundle
 * once, from /proc/self/exe or from a test override. open and require locate other bundles. The
 * path accessors derive everything from the cleaned m_path and switch layouts on whether a
 * Contents folder exists.
 */
#include "Platform/Bundle.h"

#include "Platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {

QString &mainPathOverride()
{
    // Function-local static, so it exists even when tests set it before any other static is ready.
    static QString path;
    return path;
}

QString mainBundlePath()
{
    if (!mainPathOverride().isEmpty())
        return mainPathOverride();
    // Example: /opt/Foo.app/Contents/MacOS/foo gives /opt/Foo.app, and /usr/bin/foo gives
    // /usr/bin.
    const QFileInfo exe(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    QDir dir = exe.absoluteDir();
    if (dir.dirName() == QLatin1String("MacOS")) {
        QDir contents = dir;
        if (contents.cdUp() && contents.dirName() == QLatin1String("Contents")) {
            QDir app = contents;
            if (app.cdUp() && app.dirName().endsWith(QLatin1String(".app")))
                return app.absolutePath();
        }
    }
    return dir.absolutePath();
}

} // namespace

Bundle::Bundle(const QString &path)
    : m_path(QDir::cleanPath(path))
{
    // An unreadable or absent plist leaves the map empty and hasInfo false.
    if (auto info = PropertyList::readDictionary(infoPlistPath())) {
        m_info = *info;
        m_hasInfo = true;
    }
}

const Bundle &Bundle::main()
{
    // Computed on the first call only; an override set afterwards has no effect.
    static const Bundle bundle(mainBundlePath());
    return bundle;
}

void Bundle::setMainPathForTests(const QString &path)
{
    mainPathOverride() = path;
}

std::optional<Bundle> Bundle::open(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    // Made absolute here and cleaned by the constructor, so == compares normalized paths.
    return Bundle(QFileInfo(path).absoluteFilePath());
}

Bundle Bundle::require(const QString &name, const QStringList &candidates)
{
    for (const QString &folder : candidates) {
        if (folder.isEmpty())
            continue;
        if (auto bundle = open(folder + u'/' + name))
            return *bundle;
    }
    QString stem = name;
    // Example: "Helper.bundle" is reported as "Helper". qFatal does not return.
    if (stem.endsWith(QLatin1String(".bundle")))
        stem.chop(7);
    qFatal("unable to find bundle named %s", qPrintable(stem));
}

bool Bundle::isApplication() const
{
    // Whether a bundle is an application depends on a Contents folder existing, not on a ".app"
    // name.
    return QFileInfo(contentsPath()).isDir();
}

QString Bundle::contentsPath() const
{
    return m_path + QStringLiteral("/Contents");
}

QString Bundle::resourcePath() const
{
    return isApplication() ? contentsPath() + QStringLiteral("/Resources") : m_path;
}

QString Bundle::executablePath() const
{
    const QString name = infoString(QStringLiteral("CFBundleExecutable"));
    if (name.isEmpty())
        return {};
    return contentsPath() + QStringLiteral("/MacOS/") + name;
}

QString Bundle::infoPlistPath() const
{
    return contentsPath() + QStringLiteral("/Info.plist");
}

QString Bundle::identifier() const
{
    return infoString(QStringLiteral("CFBundleIdentifier"));
}

QString Bundle::infoString(const QString &key) const
{
    const QVariant value = m_info.value(key);
    // Values that are not strings, such as numbers or arrays, give an empty text.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString Bundle::resource(const QString &name, const QString &ext) const
{
    // Example: name "icon" with ext "png" looks for <resources>/icon.png; an empty ext uses the
    // name as it is.
    const QString file = ext.isEmpty() ? name : name + u'.' + ext;
    const QString path = resourcePath() + u'/' + file;
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace Platform
