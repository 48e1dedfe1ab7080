/*
 * Builds the application context once at launch and answers version questions from a bundle. The
 * constructor resolves the store folders from the launch arguments, opens the defaults store those
 * folders name, and records itself as the latest context, which current() returns until that
 * object is destroyed. Version and build are read from a bundle's info dictionary, and a fallback
 * is used when the value is not a string.
 */
#include "HarbrixUI/frame/AppContext.h"

#include "Platform/Bundle.h"
#include "Platform/TestHost.h"
#include "Platform/UserDefaults.h"

#include <QSettings>

namespace HarbrixUI {

namespace {

// The most recently constructed context. It is set by each constructor and cleared only by that
// same object's destructor.
AppContext *last = nullptr;

// The suite's file is tried first. An empty suite path, or a QSettings status other than NoError,
// falls through to the bundle's standard defaults path.
std::unique_ptr<QSettings> openDefaults(const QString &bundleId, const std::optional<QString> &suite)
{
    if (suite) {
        const QString file = Platform::UserDefaults::suitePath(*suite);
        if (!file.isEmpty()) {
            auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
            if (settings->status() == QSettings::NoError)
                return settings;
        }
    }
    return std::make_unique<QSettings>(Platform::UserDefaults::path(bundleId), QSettings::IniFormat);
}

QString infoString(const Platform::Bundle &bundle, const char *key, const QString &fallback)
{
    const QVariant value = bundle.info().value(QLatin1String(key));
    // A value of any other type gives the fallback. For example, a numeric CFBundleVersion yields
    // an empty build string.
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

// Initialisers run in declaration order: m_product reads m_config and m_defaults reads m_folders,
// so those members must stay declared before the ones that read them.
AppContext::AppContext(const QString &bundleId, const HarbrixKit::AccentPair &accent,
                       const HarbrixKit::OwnerConfig &config, const QStringList &arguments, bool allowStateDir)
    : m_bundleId(bundleId)
    , m_config(config)
    , m_product(HarbrixKit::Product::from(m_config))
    , m_accent(accent)
    , m_folders(HarbrixKit::StoreFolders::resolve(bundleId, arguments, allowStateDir,
                                                  Platform::TestHost::isActive()))
    , m_defaults(openDefaults(bundleId, m_folders.defaultsSuite))
{
    last = this;
}

AppContext::~AppContext()
{
    // The pointer is cleared only when this object is still the latest, so destroying an older
    // context does not hide a newer one.
    if (last == this)
        last = nullptr;
}

AppContext *AppContext::current()
{
    return last;
}

QString AppContext::appVersion()
{
    return appVersion(Platform::Bundle::main());
}

QString AppContext::appVersion(const Platform::Bundle &bundle)
{
    return infoString(bundle, "CFBundleShortVersionString", QStringLiteral("1.0"));
}

QString AppContext::appBuild()
{
    return appBuild(Platform::Bundle::main());
}

QString AppContext::appBuild(const Platform::Bundle &bundle)
{
    return infoString(bundle, "CFBundleVersion", QString());
}

} // namespace HarbrixUI
