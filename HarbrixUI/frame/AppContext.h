#pragma once

#include "HarbrixKit/config/OwnerConfig.h"
#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/config/StoreFolders.h"
#include "HarbrixUI/look/Accent.h"

#include <QStringList>

#include <memory>

class QSettings;

namespace HarbrixKit {
struct AccentPair;
}

namespace Platform {
class Bundle;
}

namespace HarbrixUI {

// What the application and the kit's views read about the running
// application: identity, configuration, names, accent, state folders and the
// defaults store. Built once at launch; nothing changes afterwards.
class AppContext final
{
public:
    // "--state-dir <folder>" in `arguments` counts only with allowStateDir.
    AppContext(const QString &bundleId, const HarbrixKit::AccentPair &accent, const HarbrixKit::OwnerConfig &config,
               const QStringList &arguments, bool allowStateDir);
    ~AppContext();

    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    [[nodiscard]] const QString &bundleId() const { return m_bundleId; }
    [[nodiscard]] const HarbrixKit::OwnerConfig &config() const { return m_config; }
    [[nodiscard]] const HarbrixKit::Product &product() const { return m_product; }
    [[nodiscard]] const Accent &accent() const { return m_accent; }
    [[nodiscard]] const HarbrixKit::StoreFolders &folders() const { return m_folders; }
    // The defaults suite of `folders` when it opens, else the standard
    // defaults of the bundle identifier.
    [[nodiscard]] QSettings &defaults() const { return *m_defaults; }

    // The context built last, while it lives; it is never kept alive here.
    [[nodiscard]] static AppContext *current();

    // "CFBundleShortVersionString" of the bundle, "1.0" when it is not a string.
    [[nodiscard]] static QString appVersion();
    [[nodiscard]] static QString appVersion(const Platform::Bundle &bundle);
    // "CFBundleVersion" of the bundle, empty when it is not a string.
    [[nodiscard]] static QString appBuild();
    [[nodiscard]] static QString appBuild(const Platform::Bundle &bundle);

private:
    QString m_bundleId;
    HarbrixKit::OwnerConfig m_config;
    HarbrixKit::Product m_product;
    Accent m_accent;
    HarbrixKit::StoreFolders m_folders;
    std::unique_ptr<QSettings> m_defaults;
};

} // namespace HarbrixUI
