#pragma once

#include "Platform/FileTree.h"
#include "Platform/PropertyList.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/lookup/URLSessionFetch.h"
#include "SiteAppCore/making/AppBuilder.h"
#include "SiteAppCore/record/AppSpec.h"
#include "SiteAppCore/record/MadeBy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tarvock::Testing {

inline const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
}

// The version of the template the application ships: what an app made today
// carries, so it is not outdated.
inline QString shippedShell()
{
    const auto info = Platform::PropertyList::readDictionary(
        QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app/Contents/Info.plist"));
    return info ? info->value(QStringLiteral("TarvockShellVersion")).toString() : QString();
}

// A temporary place with a copy of the template, a support folder and apps
// folders, where tests lay out made apps as the builder leaves them.
class MadeAppsFolder
{
public:
    MadeAppsFolder()
    {
        QDir().mkpath(QFileInfo(shell).path());
        Platform::FileTree::copy(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"), shell);
    }

    [[nodiscard]] QString path(const QString &name) const { return root.filePath(name); }

    [[nodiscard]] SiteAppCore::AppBuilder builder() const
    {
        const auto files = std::make_shared<SiteAppCore::DiskFiles>(false);
        return SiteAppCore::AppBuilder{files, nullptr, shell, maker, support, false, std::nullopt, {}, {}};
    }

    // A made app named `name` in `folder`, built from template `shellVersion`.
    QString addApp(const QString &folder, const QString &name, const QString &id,
                   const QString &shellVersion = shippedShell(),
                   const QString &address = QStringLiteral("https://example.com")) const
    {
        return addSpec(folder, SiteAppCore::AppSpec(id, name, address), shellVersion);
    }

    QString addSpec(const QString &folder, const SiteAppCore::AppSpec &spec,
                    const QString &shellVersion = shippedShell()) const
    {
        const QString &id = spec.id;
        const QString bundleId = maker + QStringLiteral(".app.") + id;
        const QString bundle = folder + u'/' + spec.name + QStringLiteral(".app");
        const QVariantMap madeBy{{SiteAppCore::MadeBy::makerKey(), maker},
                                 {QStringLiteral("id"), id},
                                 {QStringLiteral("shell"), shellVersion}};
        const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), bundleId},
                               {QStringLiteral("CFBundleExecutable"), QStringLiteral("Shell")},
                               {SiteAppCore::MadeBy::key(), madeBy}};
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
        writeFile(bundle + QStringLiteral("/Contents/Resources/seed.json"),
                  *spec.toJson());
        return bundle;
    }

    QTemporaryDir root;
    const QString shell = root.filePath(QStringLiteral("Template/Shell.app"));
    const QString support = root.filePath(QStringLiteral("support"));
    const QString defaults = root.filePath(QStringLiteral("defaults.ini"));
};

inline SiteAppCore::SiteLookup loopbackLookup(std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return SiteAppCore::SiteLookup(std::make_shared<SiteAppCore::URLSessionFetch>(timeout), timeout);
}

// Whether the built codesign finds `bundle` sealed whole.
inline bool checksSeal(const QString &bundle)
{
    QProcess check;
    check.start(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/codesign"),
                {QStringLiteral("-v"), QStringLiteral("--strict"), bundle});
    return check.waitForFinished(20000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

// Whether `bundle` carries a seal, sound or not: cheap enough to wait on.
inline bool hasSeal(const QString &bundle)
{
    return QFileInfo::exists(bundle + QStringLiteral("/Contents/_CodeSignature/CodeResources"));
}

// The rows of the passkey allow list kept in `file`; none without one.
inline QJsonArray passkeyRows(const QString &file)
{
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(list.readAll()).array();
}

// The application's allow list; `support` is the folder it keeps its data in.
inline QString allowListIn(const QString &support)
{
    return support + QStringLiteral("/com.quelmerid.harbrix.tarvock/passkey-apps.json");
}

// The bundle ids of the allow list's rows in `file`, in file order.
inline QStringList passkeyRowIds(const QString &file)
{
    QStringList ids;
    for (const QJsonValue &row : passkeyRows(file))
        ids.append(row.toObject().value(QStringLiteral("bundleId")).toString());
    return ids;
}

// The passkey allow list's row for a made app's bundle, if it has one.
inline QJsonObject passkeyRow(const QString &support, const QString &bundle)
{
    for (const QJsonValue &row : passkeyRows(allowListIn(support))) {
        if (row.toObject().value(QStringLiteral("bundle")).toString() == bundle)
            return row.toObject();
    }
    return {};
}

} // namespace Tarvock::Testing
