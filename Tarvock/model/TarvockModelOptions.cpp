// The model's option bindings, and the link claims for the link router.
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/config/OwnerConfig.h"
#include "Platform/Bundle.h"
#include "Platform/FileTree.h"
#include "Platform/UserFolders.h"
#include "SiteAppCore/links/LinkClaims.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "SiteAppCore/record/ShellConfig.h"
#include "SiteAppCore/record/TarvockWords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace Tarvock {

using SiteAppCore::AppSpec;
using SiteAppCore::ClaimStatus;
namespace Words = SiteAppCore::TarvockWords;

namespace {

// Ties each preset WindowSize to the width and height it writes. readWindowSize matches the spec's
// size against this table exactly, so a draft at 1200 by 800 reads back as medium.
struct Preset
{
    WindowSize size;
    double width;
    double height;
};

constexpr Preset presets[] = {
    {WindowSize::small, 1000, 700},
    {WindowSize::medium, 1200, 800},
    {WindowSize::large, 1440, 900},
};

// The bundle of an installed application with that identifier: the
// applications folders, and one level of folders inside them.
std::optional<Platform::Bundle> installedApp(const QString &bundleId)
{
    // The per-user applications folder is searched before /Applications, so a matching bundle
    // there is returned first.
    const QStringList roots{Platform::UserFolders::applications(), QStringLiteral("/Applications")};
    for (const QString &root : roots) {
        // The iterator recurses through every level. Entries deeper than one folder inside a root
        // are dropped by counting slashes in the relative path: "Tools/X.app" has one slash and is
        // opened, while "Tools/Sub/X.app" has two and is skipped.
        QDirIterator found(root, {QStringLiteral("*.app")}, QDir::Dirs | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            if (QDir(root).relativeFilePath(path).count(u'/') > 1)
                continue;
            // A folder that does not open as a bundle is passed over, and the search goes on.
            const std::optional<Platform::Bundle> bundle = Platform::Bundle::open(path);
            if (bundle && bundle->identifier() == bundleId)
                return bundle;
        }
    }
    return std::nullopt;
}

// The desktop entry that opens https addresses, from the user's and the
// system's mimeapps.list files, first match wins.
QString defaultHttpsHandler()
{
    QStringList lists;
    // Config locations come before application locations, each in QStandardPaths order, so the
    // first list that names a handler decides.
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    for (const QString &list : std::as_const(lists)) {
        if (!QFileInfo::exists(list))
            continue;
        QSettings settings(list, QSettings::IniFormat);
        const QString handler = settings.value(QStringLiteral("Default Applications/x-scheme-handler/https")).toString();
        // The value may list several desktop entries separated by semicolons, and only the first
        // counts. For example, "a.desktop;b.desktop;" yields "a.desktop".
        if (!handler.isEmpty())
            return handler.section(u';', 0, 0);
    }
    // An empty string means no list names an https handler, so isDefault in veerwinStatus reads
    // false.
    return {};
}

} // namespace

// A spec with three empty strings, built once on first call and returned by reference to every
// caller.
const AppSpec &TarvockModel::defaultSpec()
{
    static const AppSpec spec{QString(), QString(), QString()};
    return spec;
}

std::optional<HarbrixKit::Shortcut> TarvockModel::readShortcut() const
{
    // With no draft, or no shortcut in the spec, the result is no shortcut.
    if (!m_draft || !m_draft->spec.shortcut)
        return std::nullopt;
    const AppSpec::GlobalKey key = *m_draft->spec.shortcut;
    // The spec stores modifiers as carbon flags. fromCarbon here and carbonFlags in writeShortcut
    // convert between the two forms, and the key code passes through unchanged.
    return HarbrixKit::Shortcut{key.keyCode, HarbrixKit::Shortcut::Modifiers::fromCarbon(key.carbonModifiers)};
}

void TarvockModel::writeShortcut(const std::optional<HarbrixKit::Shortcut> &shortcut)
{
    modifyDraft([&shortcut](Draft &draft) {
        // An empty shortcut removes the key from the spec instead of storing a blank one.
        if (!shortcut)
            draft.spec.shortcut.reset();
        else
            draft.spec.shortcut = AppSpec::GlobalKey{shortcut->keyCode, shortcut->modifiers.carbonFlags()};
    });
}

int TarvockModel::readZoomPercent() const
{
    // Zoom is stored as a factor and shown as a percent: 1.25 reads as 125. Rounding keeps a
    // factor that lies just under 1.1 from reading as 109. With no draft, the result is 100.
    return m_draft ? int(std::round(m_draft->spec.zoom * 100)) : 100;
}

void TarvockModel::writeZoomPercent(int percent)
{
    // Dividing by 100.0 keeps the fraction: 125 becomes 1.25, whereas integer division would give
    // 1.
    modifyDraft([percent](Draft &draft) { draft.spec.zoom = percent / 100.0; });
}

Agent TarvockModel::readAgent() const
{
    if (!m_draft)
        return Agent::safari;
    // The customAgent flag wins even when the stored string matches a known agent. Otherwise
    // agentForUserAgent classifies the string.
    return m_draft->customAgent ? Agent::custom : agentForUserAgent(m_draft->spec.userAgent);
}

void TarvockModel::writeAgent(Agent agent)
{
    modifyDraft([agent](Draft &draft) {
        // Choosing custom changes only the flag, so any agent string already in the spec stays as
        // it is.
        draft.customAgent = agent == Agent::custom;
        if (agent == Agent::safari)
            draft.spec.userAgent.clear();
        else if (agent == Agent::chrome)
            draft.spec.userAgent = SiteAppCore::ShellConfig::chromeAgent();
        else if (agent == Agent::iPhone)
            draft.spec.userAgent = SiteAppCore::ShellConfig::iPhoneAgent();
    });
}

WindowSize TarvockModel::readWindowSize() const
{
    if (!m_draft)
        return WindowSize::medium;
    if (m_draft->customSize)
        return WindowSize::custom;
    // Exact double comparison works because writeWindowSize stores these same constants.
    for (const Preset &preset : presets) {
        if (m_draft->spec.width == preset.width && m_draft->spec.height == preset.height)
            return preset.size;
    }
    // A size that matches no preset reads as custom even when the customSize flag is off.
    return WindowSize::custom;
}

void TarvockModel::writeWindowSize(WindowSize size)
{
    modifyDraft([size](Draft &draft) {
        // Custom matches no preset row, so the width and height keep their current values.
        draft.customSize = size == WindowSize::custom;
        for (const Preset &preset : presets) {
            if (preset.size == size) {
                draft.spec.width = preset.width;
                draft.spec.height = preset.height;
            }
        }
    });
}

// The member pointer picks which double of the spec is read, so one method serves every numeric
// field.
int TarvockModel::readSpecNumber(double AppSpec::*key) const
{
    if (!m_draft)
        return 0;
    // Worked cases: 1e12 clamps to the int maximum, and -3.7 truncates to -3.
    const double value = m_draft->spec.*key;
    // Out-of-range doubles have no int; clamp before truncating toward zero.
    return int(std::trunc(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
}

void TarvockModel::writeSpecNumber(double AppSpec::*key, int value)
{
    modifyDraft([key, value](Draft &draft) { draft.spec.*key = double(value); });
}

QString TarvockModel::readKeptSites() const
{
    if (!m_draft)
        return {};
    // Text the user typed is returned as typed, separators included. Only when there is none is
    // the parsed list joined with ", ".
    return m_draft->keptText.value_or(m_draft->spec.keptSites.join(QStringLiteral(", ")));
}

void TarvockModel::writeKeptSites(const QString &text)
{
    modifyDraft([&text](Draft &draft) {
        // Both the raw text and the parsed list are kept, so reading back does not reformat the
        // field while the user types.
        draft.keptText = text;
        draft.spec.keptSites = parseHostList(text);
    });
}

QStringList TarvockModel::parseHostList(const QString &text)
{
    // Any run of commas and whitespace splits the text, and SkipEmptyParts drops ends and empties:
    // " a.com,, b.com " gives ["a.com", "b.com"]. Duplicates are kept.
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

bool TarvockModel::canStartHidden() const
{
    // Only apps that live in the menu bar offer starting hidden. Without a draft, the answer is
    // false.
    return m_draft && m_draft->spec.livesIn == AppSpec::Home::menuBar;
}

QString TarvockModel::downloadsFolderName() const
{
    // Shows the last path component of the chosen folder, or of the system downloads folder when
    // none is set.
    if (m_draft && !m_draft->spec.downloadsFolder.isEmpty())
        return QFileInfo(m_draft->spec.downloadsFolder).fileName();
    return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).fileName();
}

std::optional<ClaimStatus> TarvockModel::claimStatus() const
{
    if (!m_draft)
        return std::nullopt;
    // The app being edited is left out by bundle id, so its own saved claims are never reported as
    // held by another app.
    QList<std::pair<QString, AppSpec>> others;
    for (const SiteAppCore::MadeApp &app : m_apps) {
        if (!m_editing || app.bundleId != m_editing->bundleId)
            others.append({app.spec.name, app.spec});
    }
    // An app being edited is judged by the shell it was made with; a new app is judged by the
    // builder's current shell.
    const QString shell = m_editing ? m_editing->shell : m_builder.shellVersion();
    return ClaimStatus::of(m_draft->spec, shell, others, m_veerwin);
}

QString TarvockModel::claimTitle() const
{
    // With no draft, the title is built from an empty host.
    return Words::claimLinksTitle(m_draft ? SiteAppCore::LinkClaims::host(m_draft->spec) : QString());
}

std::optional<QString> TarvockModel::claimNote(const ClaimStatus &status) const
{
    if (!m_draft)
        return std::nullopt;
    switch (status.kind) {
    case ClaimStatus::Kind::ready: {
        // The main host is listed first, followed by the extra hosts.
        QStringList hosts{SiteAppCore::LinkClaims::host(m_draft->spec)};
        hosts.append(SiteAppCore::LinkClaims::also(m_draft->spec));
        return Words::claimLinksNote(hosts);
    }
    case ClaimStatus::Kind::needsVeerwin:
        return Words::needsRouter();
    case ClaimStatus::Kind::needsNewerVeerwin:
        return Words::needsNewerRouter();
    case ClaimStatus::Kind::notDefault:
        return Words::routerNotDefault();
    case ClaimStatus::Kind::updateAppFirst:
        return Words::updateAppFirst();
    case ClaimStatus::Kind::heldBy:
        return Words::linksHeldBy(status.holder);
    case ClaimStatus::Kind::nothingToClaim:
        // Nothing to claim gives no note. The trailing return covers any value outside the listed
        // kinds.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QUrl>> TarvockModel::claimAction(const ClaimStatus &status) const
{
    switch (status.kind) {
    case ClaimStatus::Kind::needsVeerwin:
    case ClaimStatus::Kind::needsNewerVeerwin: {
        // With no site address configured, no action is offered.
        const std::optional<QUrl> site = HarbrixKit::OwnerConfig::main().siteURL();
        if (!site)
            return std::nullopt;
        QUrl page = *site;
        QString path = page.path();
        // Replaces the last path segment with "veerwin": "/apps/tarvock" becomes "/apps/veerwin".
        // An empty path becomes "veerwin", and the check below turns it into "/veerwin".
        path = path.left(path.lastIndexOf(u'/') + 1) + QStringLiteral("veerwin");
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        page.setPath(path);
        return std::pair(Words::getRouter(), page);
    }
    case ClaimStatus::Kind::notDefault: {
        // The scheme follows the router's identifier, so a debug router is opened through its own
        // scheme.
        const QString scheme = veerwinBundleID().endsWith(QLatin1String(".debug")) ? QStringLiteral("veerwin-debug")
                                                                                    : QStringLiteral("veerwin");
        const QUrl settings(scheme + QStringLiteral("://settings"));
        if (!settings.isValid())
            return std::nullopt;
        return std::pair(Words::openRouter(), settings);
    }
    default:
        return std::nullopt;
    }
}

QString TarvockModel::veerwinBundleID()
{
    // Computed once per process. A debug passkey agent pairs with the debug router identifier.
    static const QString id = SiteAppCore::PasskeyAgent::bundleIdentifier().endsWith(QLatin1String(".debug"))
                                  ? QStringLiteral("com.quelmerid.harbrix.veerwin.debug")
                                  : QStringLiteral("com.quelmerid.harbrix.veerwin");
    return id;
}

ClaimStatus::Veerwin TarvockModel::veerwinStatus()
{
    const std::optional<Platform::Bundle> router = installedApp(veerwinBundleID());
    // A router that is not installed yields default-constructed facts.
    if (!router)
        return {};
    ClaimStatus::Veerwin facts;
    const QVariant version = router->info().value(QStringLiteral("VeerwinLinkClaims"));
    // Only an integer-typed entry counts as a version. A string, a real or a missing entry reads
    // as 0.
    const bool isInteger = version.typeId() == QMetaType::LongLong || version.typeId() == QMetaType::Int
                           || version.typeId() == QMetaType::ULongLong;
    facts.version = isInteger ? version.toLongLong() : 0;
    // The router registers itself under a desktop entry named by its identifier.
    facts.isDefault = defaultHttpsHandler() == veerwinBundleID() + QStringLiteral(".desktop");
    return facts;
}

void TarvockModel::refreshVeerwinStatus()
{
    // Each call probes the application folders and the mimeapps lists again; nothing is cached
    // between calls.
    store(m_veerwin, veerwinStatus(), &TarvockModel::veerwinChanged);
}

void TarvockModel::writeLinkClaims()
{
    // Without a configured claims file, nothing is written or removed.
    if (!m_claimsFile)
        return;
    QList<SiteAppCore::LinkClaims::App> apps;
    for (const SiteAppCore::MadeApp &app : std::as_const(m_apps))
        apps.append({app.bundleId, app.spec});
    const QString writer = QFileInfo(*m_claimsFile).completeBaseName();
    const std::optional<QByteArray> body = SiteAppCore::LinkClaims::file(apps, writer);
    // When LinkClaims::file produces no body, the file is removed, so the router is left with no
    // claims from these apps.
    if (!body) {
        QFile::remove(*m_claimsFile);
        return;
    }
    // Identical content is not rewritten.
    if (Platform::FileTree::read(*m_claimsFile) == body)
        return;
    try {
        // Parent folders are made first, so the atomic write has somewhere to land.
        Platform::FileTree::makeFolders(QFileInfo(*m_claimsFile).path());
        Platform::FileTree::writeAtomically(*body, *m_claimsFile);
    } catch (const std::exception &) {
        // The router keeps the claims it had; the next reload tries again.
    }
}

} // namespace Tarvock
