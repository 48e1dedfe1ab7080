#pragma once

#include "SiteAppCore/making/Signer.h"
#include "SiteAppCore/passkeys/PasskeyAllowList.h"
#include "SiteAppCore/record/MadeApp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace SiteAppCore {

class Files;

// Makes, rebuilds, saves and removes made apps: a copy of the template with
// the app's identity, settings and icon, sealed ad hoc and moved into the
// apps folder, with its current settings in <support>/<bundle id>/options.json.
// Every operation is synchronous and throws Failure<MakeError> or the file
// system's or signer's own error; a failure of make leaves the old app whole
// and nothing of the new one. Holds no mutable state.
struct AppBuilder
{
    std::shared_ptr<Files> files;
    std::shared_ptr<Signer> signer;
    QString shell;   // the template: Contents/Helpers/Shell.app in our bundle
    QString maker;   // our bundle identifier
    QString support; // the user's Application Support folder; left empty, $XDG_DATA_HOME
    bool test = false;
    std::optional<PasskeyAllowList> passkeys;
    // Where the user's Library folders Caches and Preferences are here; its
    // WebKit, HTTPStorages and Cookies folders lie in `support`. Left empty,
    // they are the user's own ($XDG_CACHE_HOME, $XDG_CONFIG_HOME).
    QString caches;
    QString preferences;

    // Every made app is signed with exactly these.
    [[nodiscard]] static const Signer::Entitlements &entitlements();

    [[nodiscard]] MadeApp make(const AppSpec &spec, const QByteArray &icon, const QString &folder) const;
    // Makes the app again from its own settings and icon, in its folder.
    [[nodiscard]] MadeApp rebuild(const MadeApp &app) const;
    // Saves an edit: only options.json, unless rebuilds() tells otherwise;
    // then the app is built again (under a new file name for a new name).
    [[nodiscard]] MadeApp save(const AppSpec &spec, const MadeApp &app, const std::optional<QByteArray> &icon) const;
    // Whether save builds the app again: a new icon, name or place, or
    // passkeys turning on, whose row needs a seal made for it.
    [[nodiscard]] static bool rebuilds(const AppSpec &before, const AppSpec &after, bool newIcon);
    // The same for this builder: also when the app offers passkeys but has
    // no row yet, as when the keyring gave no key while it was made.
    [[nodiscard]] bool saveRebuilds(const MadeApp &app, const AppSpec &spec, bool newIcon) const;
    // Whether the app offers passkeys but the allow list has no row of it,
    // so its pages cannot use them. Asks the keyring nothing.
    [[nodiscard]] bool lacksPasskeyRow(const MadeApp &app) const;
    // Whether the app's pages may use passkeys, as the "Use passkeys" switch
    // shows it: not turned off and not private. Only such an app has a row
    // in the passkey allow list.
    [[nodiscard]] static bool offersPasskeys(const AppSpec &spec);

    // The template's TarvockShellVersion, "0" when it has none.
    [[nodiscard]] QString shellVersion() const;

    [[nodiscard]] QString bundleId(const AppSpec &spec) const;
    [[nodiscard]] QString appFileName(const AppSpec &spec) const;
    [[nodiscard]] QString displayName(const AppSpec &spec) const;
    // The valid id a bundle identifier was made from by this builder, or
    // absent: only such identifiers ever become part of a path.
    [[nodiscard]] std::optional<QString> idOf(const QString &bundleId) const;

    // The destination is empty or holds this app (by bundle identifier).
    [[nodiscard]] bool isFreeOrOurs(const QString &destination, const AppSpec &spec) const;
    // Removes staging folders in the apps folder whose process is gone.
    void removeStaleStaging(const QString &folder) const;
    [[nodiscard]] QString optionsURL(const QString &bundleId) const;

    // Website data of a made app: where the web engine keeps it, how much
    // there is, and clearing it. Empty for identifiers this builder did not make.
    [[nodiscard]] QStringList websiteDataLocations(const QString &bundleId) const;
    [[nodiscard]] qint64 websiteDataSize(const QString &bundleId) const;
    void clearWebsiteData(const QString &bundleId) const;

    // Moves the app to the Trash; with `alsoSettings` also its website data,
    // support folder and preferences.
    void moveToTrash(const MadeApp &app, bool alsoSettings) const;

private:
    [[nodiscard]] QString supportFolder() const;
    [[nodiscard]] QString cachesFolder() const;
    [[nodiscard]] QString preferencesFolder() const;
    [[nodiscard]] QString newStagingFolder(const QString &folder) const;
    void removeQuietly(const QString &path) const;
    void discard(const QString &bundle) const;
    // Takes the app's row out of the passkey allow list; failures are ignored.
    void dropRow(const QString &bundleId) const;
    [[nodiscard]] bool sameBundle(const QString &a, const QString &b) const;
};

} // namespace SiteAppCore
