/*
 * Makes site apps by copying a shell bundle into a staging folder beside the destination,
 * rewriting its Info.plist, writing seed, icon and options, signing it and moving it into place.
 * Rebuild, save and trash reuse these steps and clean up the old bundle, options, website data and
 * passkey row. All file work goes through `files`, signing through `signer`, and rows through
 * copies of the optional `passkeys` allow list, whose errors are swallowed. Failures throw
 * Failure<MakeError>, removing the staging folder first; staging left by ended processes is
 * cleared before each make.
 */
#include "SiteAppCore/making/AppBuilder.h"

#include "SiteAppCore/files/Files.h"
#include "SiteAppCore/record/AppIdentity.h"
#include "SiteAppCore/record/MadeBy.h"
#include "SiteAppCore/record/MakeError.h"
#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/SiteAddress.h"

#include "HarbrixKit/utilities/Failure.h"
#include "Platform/Processes.h"
#include "Platform/PropertyList.h"
#include "Platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <exception>

namespace SiteAppCore {

namespace {

// The leading dot hides staging folders; the process id written after this prefix tells
// removeStaleStaging whose folder it is.
const QLatin1String stagingPrefix(".tarvock-staging-");

[[noreturn]] void fail(MakeError error)
{
    throw HarbrixKit::Failure<MakeError>(error);
}

// cleanPath removes doubled separators, so "/Apps/" and "X.app" give "/Apps/X.app".
QString join(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + u'/' + name);
}

// Cleaning first drops a trailing slash, so "/Apps/X.app/" gives "/Apps", not "/Apps/X.app".
QString folderOf(const QString &bundle)
{
    return QFileInfo(QDir::cleanPath(bundle)).path();
}

QString infoPlistOf(const QString &bundle)
{
    return bundle + QStringLiteral("/Contents/Info.plist");
}

QString iconOf(const QString &bundle)
{
    return bundle + QStringLiteral("/Contents/Resources/AppIcon.icns");
}

// The template's TarvockShellVersion when it is a text, else "0".
QString versionOf(const QVariantMap &info)
{
    const QVariant value = info.value(QStringLiteral("TarvockShellVersion"));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("0");
}

// Accepts a signed decimal that fits an int: "812" sets 812, while "812x" or a number past int's
// range gives false.
bool isProcessId(const QString &text, qint64 &pid)
{
    // Anchored at the very end: "$" alone would let a final line break through.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    pid = text.toInt(&ok);
    return ok;
}

} // namespace

// One table for every signed app, built once and kept for the process's lifetime: camera and audio
// input.
const Signer::Entitlements &AppBuilder::entitlements()
{
    static const Signer::Entitlements table{
        {QStringLiteral("com.apple.security.device.camera"), true},
        {QStringLiteral("com.apple.security.device.audio-input"), true},
    };
    return table;
}

QString AppBuilder::bundleId(const AppSpec &spec) const
{
    return AppIdentity::bundleId(maker, spec.id, test);
}

QString AppBuilder::appFileName(const AppSpec &spec) const
{
    return AppIdentity::appFileName(spec.name, test);
}

QString AppBuilder::displayName(const AppSpec &spec) const
{
    return AppIdentity::displayName(spec.name, test);
}

// Reverses the bundle id scheme. With maker "m", "m.app.mail" gives "mail" when test is off; in
// test mode only "m.app.mail.test" gives "mail". Other makers and ids AppSpec rejects give
// nothing, so callers use this to tell bundles this builder could have made.
std::optional<QString> AppBuilder::idOf(const QString &bundleId) const
{
    const QString prefix = maker + QStringLiteral(".app.");
    const QLatin1String testSuffix(".test");
    if (!bundleId.startsWith(prefix))
        return std::nullopt;
    QString id = bundleId.mid(prefix.size());
    if (test) {
        if (!id.endsWith(testSuffix))
            return std::nullopt;
        id.chop(testSuffix.size());
    }
    if (!AppSpec::isValidID(id))
        return std::nullopt;
    return id;
}

QString AppBuilder::optionsURL(const QString &bundleId) const
{
    return ShellConfig::optionsURL(supportFolder(), bundleId);
}

// Read anew on each call; "0" when the template's Info.plist cannot be read.
QString AppBuilder::shellVersion() const
{
    const std::optional<QVariantMap> info = files->readPropertyList(infoPlistOf(shell));
    return info ? versionOf(*info) : QStringLiteral("0");
}

// A new bundle is needed when the icon, name or home changes, since those live in the bundle;
// other changes only rewrite the options file in save.
bool AppBuilder::rebuilds(const AppSpec &before, const AppSpec &after, bool newIcon)
{
    // An app that turns passkeys on gets its row from a seal made for it now:
    // the allow list vouches only for code this builder signed itself.
    const bool passkeysTurnOn = !offersPasskeys(before) && offersPasskeys(after);
    return newIcon || before.name != after.name || before.livesIn != after.livesIn || passkeysTurnOn;
}

// Also rebuilds when passkeys are offered but the allow list has no row for the bundle, so make
// writes one with a fresh signature.
bool AppBuilder::saveRebuilds(const MadeApp &app, const AppSpec &spec, bool newIcon) const
{
    return rebuilds(app.spec, spec, newIcon) || lacksPasskeyRow({spec, app.bundle, app.bundleId, app.shell});
}

bool AppBuilder::lacksPasskeyRow(const MadeApp &app) const
{
    // Only an app this builder could have made has a row to write.
    return passkeys && offersPasskeys(app.spec) && idOf(app.bundleId) && !passkeys->names(app.bundleId);
}

// An unset offerPasskeys counts as on; private mode always turns passkeys off.
bool AppBuilder::offersPasskeys(const AppSpec &spec)
{
    return spec.offerPasskeys.value_or(true) && !spec.privateMode;
}

// Usable when nothing is there or its Info.plist names this spec's bundle id; an unreadable plist
// or a non-text identifier counts as someone else's.
bool AppBuilder::isFreeOrOurs(const QString &destination, const AppSpec &spec) const
{
    if (!files->exists(destination))
        return true;
    const std::optional<QVariantMap> info = files->readPropertyList(infoPlistOf(destination));
    if (!info || info->value(QStringLiteral("CFBundleIdentifier")).typeId() != QMetaType::QString)
        return false;
    return info->value(QStringLiteral("CFBundleIdentifier")).toString() == bundleId(spec);
}

// Only std::exception is swallowed; used for clean-up whose failure must not replace the error
// being reported.
void AppBuilder::removeQuietly(const QString &path) const
{
    try {
        files->remove(path);
    } catch (const std::exception &) {
    }
}

// Keeps staging whose name starts with this process's id or one canSignal accepts, since its
// builder may still be at work. A name without a parsable id, or with a gone process, is removed.
void AppBuilder::removeStaleStaging(const QString &folder) const
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : files->list(folder)) {
        const QString name = QFileInfo(entry).fileName();
        if (!name.startsWith(stagingPrefix))
            continue;
        const QStringList pieces = name.mid(stagingPrefix.size()).split(u'-', Qt::SkipEmptyParts);
        qint64 pid = 0;
        if (!pieces.isEmpty() && isProcessId(pieces.first(), pid)
            && (pid == self || Platform::Processes::canSignal(pid)))
            continue;
        removeQuietly(entry);
    }
}

// The process id is what removeStaleStaging reads back; the UUID keeps two makes in one process
// apart.
QString AppBuilder::newStagingFolder(const QString &folder) const
{
    return join(folder, stagingPrefix + QString::number(QCoreApplication::applicationPid()) + u'-'
                            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Takes a bundle out of the apps folder in one step, into a staging folder
// that is then removed; a removal that fails half way thus never leaves a
// broken bundle behind, and what is left is cleaned up as stale staging.
void AppBuilder::discard(const QString &bundle) const
{
    // Staging is made in the bundle's own folder, where make later looks for stale staging.
    const QString staging = newStagingFolder(folderOf(bundle));
    files->move(bundle, join(staging, QFileInfo(bundle).fileName()));
    removeQuietly(staging);
}

// Whether two bundle paths name one bundle. Names that differ only in case
// name one folder on a case-insensitive volume, and then only one of them is
// listed in the folder; on a case-sensitive volume both are.
bool AppBuilder::sameBundle(const QString &a, const QString &b) const
{
    const QString first = QDir::cleanPath(a);
    const QString second = QDir::cleanPath(b);
    if (first == second)
        return true;
    if (first.toLower() != second.toLower())
        return false;
    bool firstListed = false;
    bool secondListed = false;
    for (const QString &entry : files->list(folderOf(first))) {
        const QString name = QFileInfo(entry).fileName();
        firstListed = firstListed || name == QFileInfo(first).fileName();
        secondListed = secondListed || name == QFileInfo(second).fileName();
    }
    // Names differing only in case count as one bundle unless the folder lists both. With only
    // "Mail.app" listed, "Mail.app" and "mail.app" give true; with both listed, false.
    return !(firstListed && secondListed);
}

// Order matters: validate, stage and fill the bundle, sign, recheck the destination, write
// options, then move. Every failure before the move removes the staging folder. The content rules
// and the passkey row change only once the bundle is in place.
MadeApp AppBuilder::make(const AppSpec &spec, const QByteArray &icon, const QString &folder) const
{
    if (!AppSpec::isValidID(spec.id))
        fail(MakeError::badID);
    std::optional<QVariantMap> info = files->readPropertyList(infoPlistOf(shell));
    if (!info)
        fail(MakeError::shellMissing);
    const QString version = versionOf(*info);

    const QString identifier = bundleId(spec);
    const QString destination = join(folder, appFileName(spec));
    if (!isFreeOrOurs(destination, spec))
        fail(MakeError::nameTaken);

    // Clears staging left by ended processes in the folder this make stages in.
    removeStaleStaging(folder);

    const QString staging = newStagingFolder(folder);
    const QString staged = join(staging, appFileName(spec));
    try {
        files->copy(shell, staged);
    } catch (const std::exception &) {
        removeQuietly(staging);
        fail(MakeError::copyFailed);
    }
    // The staged copy may carry a quarantine mark from the shell; it is cleared before the bundle
    // is changed and signed.
    files->clearQuarantine(staged);

    info->insert(QStringLiteral("CFBundleIdentifier"), identifier);
    info->insert(QStringLiteral("CFBundleName"), displayName(spec));
    info->insert(QStringLiteral("CFBundleDisplayName"), displayName(spec));
    info->insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon"));
    // Menu-bar apps run without a Dock icon; for other homes the key is removed, because the
    // shell's plist may carry it.
    if (spec.livesIn == AppSpec::Home::menuBar)
        info->insert(QStringLiteral("LSUIElement"), true);
    else
        info->remove(QStringLiteral("LSUIElement"));
    // Records maker, id and shell version in the bundle so it can be recognised later; the site
    // goes in only when siteOrigin yields one.
    QVariantMap madeBy{
        {MadeBy::makerKey(), maker},
        {QStringLiteral("id"), spec.id},
        {QStringLiteral("shell"), version},
    };
    if (const std::optional<QString> site = siteOrigin(spec.address))
        madeBy.insert(QStringLiteral("site"), *site);
    info->insert(MadeBy::key(), madeBy);

    try {
        const QByteArray plist = Platform::PropertyList::toXml(*info);
        const std::optional<QByteArray> seed = spec.toJson();
        // An empty plist or a spec without JSON ends the make as writeFailed.
        if (plist.isEmpty() || !seed)
            fail(MakeError::writeFailed);
        files->write(plist, infoPlistOf(staged));
        files->write(*seed, staged + QStringLiteral("/Contents/Resources/seed.json"));
        files->write(icon, iconOf(staged));
    } catch (const std::exception &) {
        removeQuietly(staging);
        fail(MakeError::writeFailed);
    }

    QString cdhash;
    try {
        // Any exception from the signer, of any type, is passed on unchanged after staging is
        // removed; the returned cdhash identifies this build in the allow list.
        cdhash = signer->sign(staged, entitlements());
    } catch (...) {
        removeQuietly(staging);
        throw;
    }

    // Checked again after signing, since another bundle may have taken the destination while this
    // one was built.
    if (!isFreeOrOurs(destination, spec)) {
        removeQuietly(staging);
        fail(MakeError::nameTaken);
    }

    // The settings are written before the bundle moves into place, so that no
    // failure leaves a new bundle without them; a failed move puts the
    // earlier settings back.
    const QString optionsFile = optionsURL(identifier);
    // Kept so that a failed move can restore the earlier options, or remove the file when there
    // were none.
    const std::optional<QByteArray> earlierOptions = files->read(optionsFile);
    try {
        const std::optional<QByteArray> options = spec.toJson();
        if (!options)
            fail(MakeError::optionsFailed);
        files->write(*options, optionsFile);
    } catch (const std::exception &) {
        removeQuietly(staging);
        fail(MakeError::optionsFailed);
    }
    try {
        files->move(staged, destination);
    } catch (const std::exception &) {
        try {
            if (earlierOptions)
                files->write(*earlierOptions, optionsFile);
            else
                files->remove(optionsFile);
        } catch (const std::exception &) {
        }
        removeQuietly(staging);
        fail(MakeError::moveFailed);
    }

    // Rules compiled for the app's earlier build no longer fit it.
    removeQuietly(join(supportFolder(), QStringLiteral("WebKit/") + identifier + QStringLiteral("/ContentRuleLists")));

    const MadeApp result{spec, destination, identifier, version};
    // Edits a copy of the allow list and ignores its errors, so a made app is never reported as
    // failed over its row; the cdhash is stored lower-case.
    if (passkeys && offersPasskeys(spec)) {
        try {
            PasskeyAllowList list = *passkeys;
            // Without the key an earlier row stays behind, naming a seal
            // this build replaced: it goes, so the app shows it has none.
            if (list.key())
                list.put({identifier, cdhash.toLower(), destination, spec.address, spec.keptSites, {}});
            else
                list.forget(identifier);
        } catch (const std::exception &) {
        }
    } else {
        // An app without passkeys loses any row it had.
        dropRow(identifier);
    }
    // The bundle has moved out, so only the emptied staging folder is removed.
    removeQuietly(staging);
    return result;
}

// Rebuilds from the bundle's own spec and icon in its own folder; a bundle id that does not match
// the spec is refused as copyFailed. When the new bundle has a different path, the old one is
// discarded. sameBundle stops a case-only rename from discarding the bundle just made.
MadeApp AppBuilder::rebuild(const MadeApp &app) const
{
    if (!AppSpec::isValidID(app.spec.id) || app.bundleId != bundleId(app.spec))
        fail(MakeError::copyFailed);
    const std::optional<QByteArray> icon = files->read(iconOf(app.bundle));
    if (!icon)
        fail(MakeError::copyFailed);
    const MadeApp made = make(app.spec, *icon, folderOf(app.bundle));
    if (sameBundle(made.bundle, app.bundle))
        return made;
    discard(app.bundle);
    return made;
}

// Without a rebuild, only the options file and the passkey row change. With one, the app is made
// again from the new icon or the old bundle's icon, and an old bundle at another path is
// discarded.
MadeApp AppBuilder::save(const AppSpec &spec, const MadeApp &app, const std::optional<QByteArray> &icon) const
{
    if (!saveRebuilds(app, spec, icon.has_value())) {
        // The bundle identifier came from a bundle on disk: it names a folder
        // only when this builder could have made it.
        const std::optional<QByteArray> options = spec.toJson();
        if (!idOf(app.bundleId) || !options)
            fail(MakeError::optionsFailed);
        try {
            files->write(*options, optionsURL(app.bundleId));
        } catch (const std::exception &) {
            fail(MakeError::optionsFailed);
        }
        const MadeApp result{spec, app.bundle, app.bundleId, app.shell};
        if (!offersPasskeys(spec)) {
            dropRow(app.bundleId);
        } else if (passkeys && passkeys->names(app.bundleId)) {
            // Only an existing row is refreshed; saveRebuilds has already sent a missing row to a
            // rebuild.
            try {
                PasskeyAllowList list = *passkeys;
                list.refresh(result);
            } catch (const std::exception &) {
            }
        }
        return result;
    }

    QByteArray iconData;
    if (icon) {
        iconData = *icon;
    } else {
        const std::optional<QByteArray> old = files->read(iconOf(app.bundle));
        if (!old)
            fail(MakeError::copyFailed);
        iconData = *old;
    }
    const QString folder = folderOf(app.bundle);
    // Making puts the new bundle's row; a roll-back puts the old app's back.
    std::optional<PasskeyAllowList::Row> oldRow;
    // If several rows match, the last matching row is kept.
    if (passkeys && passkeys->names(app.bundleId)) {
        for (const PasskeyAllowList::Row &row : passkeys->rows()) {
            if (row.bundleId == app.bundleId)
                oldRow = row;
        }
    }

    const MadeApp made = make(spec, iconData, folder);
    if (sameBundle(made.bundle, app.bundle))
        return made;

    // If the old bundle cannot be discarded, the new one is discarded and the old options and row
    // are put back, so the earlier app stays as it was. Each step's failure is ignored, and
    // moveFailed is reported.
    try {
        discard(app.bundle);
    } catch (const std::exception &) {
        try {
            discard(made.bundle);
        } catch (const std::exception &) {
        }
        if (idOf(app.bundleId)) {
            try {
                if (const std::optional<QByteArray> old = app.spec.toJson())
                    files->write(*old, optionsURL(app.bundleId));
            } catch (const std::exception &) {
            }
        }
        if (oldRow) {
            try {
                PasskeyAllowList list = *passkeys;
                list.put(*oldRow);
            } catch (const std::exception &) {
            }
        }
        fail(MakeError::moveFailed);
    }
    return made;
}

// Never the empty path: joined with a name, it would lead to the root folder
// or the working folder.
QString AppBuilder::supportFolder() const
{
    return support.isEmpty() ? Platform::UserFolders::applicationSupport() : support;
}

// Same fallback as supportFolder: an empty override means the user's own folder.
QString AppBuilder::cachesFolder() const
{
    return caches.isEmpty() ? Platform::UserFolders::caches() : caches;
}

QString AppBuilder::preferencesFolder() const
{
    return preferences.isEmpty() ? Platform::UserFolders::preferences() : preferences;
}

// Paths are built only for bundle ids idOf accepts, so a foreign id gives none, and nothing
// outside this builder's apps is measured or cleared.
QStringList AppBuilder::websiteDataLocations(const QString &bundleId) const
{
    if (!idOf(bundleId))
        return {};
    return {
        join(supportFolder(), QStringLiteral("WebKit/") + bundleId),
        join(cachesFolder(), bundleId),
        join(supportFolder(), QStringLiteral("HTTPStorages/") + bundleId),
        join(supportFolder(), QStringLiteral("HTTPStorages/") + bundleId + QStringLiteral(".binarycookies")),
        join(supportFolder(), QStringLiteral("Cookies/") + bundleId + QStringLiteral(".binarycookies")),
    };
}

// The sum of the allocated sizes of the locations; 0 for an id idOf rejects.
qint64 AppBuilder::websiteDataSize(const QString &bundleId) const
{
    qint64 total = 0;
    for (const QString &location : websiteDataLocations(bundleId))
        total += files->allocatedSize(location);
    return total;
}

// Only existing locations are removed; a failed removal throws and leaves the remaining locations
// in place.
void AppBuilder::clearWebsiteData(const QString &bundleId) const
{
    for (const QString &location : websiteDataLocations(bundleId)) {
        if (files->exists(location))
            files->remove(location);
    }
}

// The file names its apps in the clear: taking a row out needs no key, and
// so no question of the keychain, which the person may refuse.
void AppBuilder::dropRow(const QString &bundleId) const
{
    if (!passkeys)
        return;
    try {
        PasskeyAllowList list = *passkeys;
        list.forget(bundleId);
    } catch (const std::exception &) {
    }
}

// Refuses a bundle whose id does not match its spec before anything is trashed. The row goes
// whether or not settings do; with alsoSettings, website data, the support folder and the defaults
// are removed too, and their failures propagate.
void AppBuilder::moveToTrash(const MadeApp &app, bool alsoSettings) const
{
    if (!AppSpec::isValidID(app.spec.id) || app.bundleId != bundleId(app.spec))
        fail(MakeError::copyFailed);
    files->trash(app.bundle);
    dropRow(app.bundleId);
    if (!alsoSettings)
        return;
    clearWebsiteData(app.bundleId);
    files->remove(join(supportFolder(), app.bundleId));
    files->removeDefaults(app.bundleId, join(preferencesFolder(), app.bundleId + QStringLiteral(".plist")));
}

} // namespace SiteAppCore
