/*
 * Reads and changes whether the application and its helper apps start at login, through
 * Platform::Autostart keyed by bundle identifier. Turning an entry on needs a display name and an
 * executable path. The main app uses its running executable; a helper is looked up in the main
 * bundle's Contents/Library/LoginItems folder. Both setters stop the process under the test host
 * before touching anything, and turning an entry off needs no bundle lookup.
 */
#include "HarbrixUI/frame/LoginItem.h"

#include "HarbrixUI/frame/SettingsPrograms.h"
#include "Platform/Autostart.h"
#include "Platform/Bundle.h"
#include "Platform/FileTree.h"
#include "Platform/SystemError.h"
#include "Platform/TestHost.h"

#include <QCoreApplication>

#include <cerrno>

namespace HarbrixUI::LoginItem {

namespace {

QString displayName(const Platform::Bundle &bundle)
{
    // The first non-empty of the two Info strings wins, so a bundle with neither still gets a name
    // from its identifier.
    for (const char *key : {"CFBundleDisplayName", "CFBundleName"}) {
        const QString name = bundle.infoString(QLatin1String(key));
        if (!name.isEmpty())
            return name;
    }
    return bundle.identifier();
}

Platform::Bundle helper(const QString &bundleId)
{
    const QString folder = Platform::Bundle::main().contentsPath() + QStringLiteral("/Library/LoginItems");
    for (const QString &name : Platform::FileTree::entries(folder)) {
        if (!name.endsWith(QLatin1String(".app")))
            continue;
        std::optional<Platform::Bundle> bundle = Platform::Bundle::open(folder + u'/' + name);
        // Only a bundle whose identifier matches and that has an executable qualifies; the first
        // such entry in the listing wins.
        if (bundle && bundle->identifier() == bundleId && !bundle->executablePath().isEmpty())
            return *bundle;
    }
    // With no match, setHelper throws here before Autostart::enable is reached.
    throw Platform::SystemError(ENOENT, QStringLiteral("no login item in the application is named ") + bundleId);
}

} // namespace

Status status()
{
    // Only on or off come back here; needsApproval is never produced by this code.
    return Platform::Autostart::isEnabled(Platform::Bundle::main().identifier()) ? Status::on : Status::off;
}

bool openSettings()
{
    return SettingsPrograms::run(SettingsPrograms::loginItems(SettingsPrograms::installed));
}

bool helperIsOn(const QString &bundleId)
{
    return Platform::Autostart::isEnabled(bundleId);
}

void setHelper(const QString &bundleId, bool on)
{
    Platform::TestHost::stopIfActive(on ? "a helper's login item on" : "a helper's login item off");
    if (!on) {
        Platform::Autostart::disable(bundleId);
        return;
    }
    const Platform::Bundle bundle = helper(bundleId);
    Platform::Autostart::enable(bundleId, displayName(bundle), bundle.executablePath());
}

void setMainApp(bool on)
{
    Platform::TestHost::stopIfActive(on ? "open at login on" : "open at login off");
    const Platform::Bundle &bundle = Platform::Bundle::main();
    if (!on) {
        Platform::Autostart::disable(bundle.identifier());
        return;
    }
    Platform::Autostart::enable(bundle.identifier(), displayName(bundle), QCoreApplication::applicationFilePath());
}

} // namespace HarbrixUI::LoginItem
