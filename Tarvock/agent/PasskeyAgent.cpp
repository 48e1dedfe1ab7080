/*
 * Starts the passkey agent when asked on the command line and decides which bus callers it serves.
 * run wires gate, performer, sessions and bus service, registers the object and then the bus name,
 * and runs the event loop until the gate exits it. A caller is served only when it runs an
 * executable still on disk whose bundle's seal names an identifier with a row matching the
 * bundle's current cdhash; seal checks share one process-wide cache.
 */
#include "Tarvock/agent/PasskeyAgent.h"

#include "Platform/LaunchAgent.h"
#include "Platform/Processes.h"
#include "Platform/Seal.h"
#include "Platform/UserFolders.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "SiteAppCore/passkeys/PasskeyAgentXPC.h"
#include "Tarvock/agent/AgentBusService.h"
#include "Tarvock/agent/AgentGate.h"
#include "Tarvock/agent/AgentSessions.h"
#include "Tarvock/agent/CheckedSeals.h"
#include "Tarvock/agent/PasskeyPrompt.h"
#include "Tarvock/agent/SecurityKeys.h"
#include "Tarvock/agent/SystemPasskeys.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tarvock::PasskeyAgent {

namespace {

constexpr std::chrono::seconds idleTime(30);

bool requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Any argument after the program name counts, in any position.
        if (std::strcmp(argv[i], "--passkey-agent") == 0)
            return true;
    }
    return false;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // Same device and inode means both names reach one file.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The bundle whose executable the process runs, when the process runs the
// very file on disk; empty otherwise.
QString bundleOfProcess(qint64 pid)
{
    const QString link = QStringLiteral("/proc/%1/exe").arg(pid);
    const QString executable = QFile::symLinkTarget(link);
    // A replaced or removed executable no longer answers for the bundle on disk.
    if (executable.isEmpty() || executable.endsWith(QLatin1String(" (deleted)")) || !sameFile(link, executable))
        return {};
    return Platform::Processes::bundleOfExecutable(executable);
}

// The checks of this process's callers.
CheckedSeals &sharedSeals()
{
    // A function-local static is built once on first use, thread-safely, and shared by
    // callerSignature and the service's checks.
    static CheckedSeals seals;
    return seals;
}

std::optional<Signature> signatureOf(const QString &bundle, CheckedSeals &seals)
{
    const std::optional<Platform::Seal::Info> seal = seals.check(bundle);
    if (!seal || seal->identifier.isEmpty() || seal->cdhash.isEmpty())
        return std::nullopt;
    return Signature{seal->identifier, hexBytes(seal->cdhash)};
}

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the agent leaves quietly with status 0.
    if (!bus.isConnected())
        return 0;

    const std::optional<SiteAppCore::PasskeyAllowList> list =
        SiteAppCore::PasskeyAgent::allowList(Platform::UserFolders::applicationSupport());
    // Exiting the event loop makes exec return and run return 0.
    AgentGate gate(idleTime, [] { QCoreApplication::exit(0); });
    SystemPasskeys performer(std::make_shared<UsbSecurityKeys>(), new PromptProcess);
    AgentSessions sessions(performer, gate);
    // The list is read once at start; with none, every caller is refused. The lambda runs on
    // worker threads and reads list and the shared seals.
    AgentBusService service(sessions, [&list](qint64 pid) -> std::optional<SiteAppCore::PasskeyAllowList::Row> {
        if (!list)
            return std::nullopt;
        return callerRow(pid, *list, sharedSeals());
    });
    // The object is registered before the name, so a caller that finds the name can reach the
    // object.
    if (!bus.registerObject(SiteAppCore::PasskeyAgentXPC::objectPath(), &service,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(machServiceName())) {
        return 0; // another agent serves this user already
    }
    // Arming now makes an agent with no callers leave after the idle time.
    gate.arm();
    QCoreApplication::exec();
    return 0;
}

} // namespace

void runIfRequested(int argc, char **argv)
{
    if (!requested(argc, argv))
        return;
    run(argc, argv);
    // Exits here so a process started as the agent never runs the rest of main.
    std::exit(0);
}

QString machServiceName()
{
    return SiteAppCore::PasskeyAgent::bundleIdentifier() + QStringLiteral(".passkeys");
}

QString agentPlistName()
{
    return machServiceName() + QStringLiteral(".service");
}

Platform::LaunchAgent launchAgent()
{
    const QString executable = Platform::Processes::executableOf(QCoreApplication::applicationPid());
    return Platform::LaunchAgent(agentPlistName(), machServiceName(),
                                 {executable, QStringLiteral("--passkey-agent")});
}

void syncAgentRegistration()
{
    Platform::LaunchAgent agent = launchAgent();
    // Only the enabled status counts as registered; any other status with passkeys available
    // registers again.
    const bool enabled = agent.status() == Platform::LaunchAgent::Status::enabled;
    const bool entitled = hasBrowserPasskeyEntitlement();
    if (entitled && !enabled)
        (void)agent.registerAgent();
    else if (!entitled && enabled)
        (void)agent.unregisterAgent();
}

bool hasBrowserPasskeyEntitlement()
{
    return passkeysAvailable();
}

std::optional<Signature> callerSignature(qint64 pid)
{
    const QString bundle = bundleOfProcess(pid);
    if (bundle.isEmpty())
        return std::nullopt;
    return signatureOf(bundle, sharedSeals());
}

std::optional<SiteAppCore::PasskeyAllowList::Row>
callerRow(qint64 pid, const SiteAppCore::PasskeyAllowList &list, CheckedSeals &seals)
{
    const QString bundle = bundleOfProcess(pid);
    if (bundle.isEmpty())
        return std::nullopt;
    // Only a bundle whose seal names an identifier with a row is worth hashing.
    const std::optional<QString> identifier = Platform::Seal::identifier(bundle);
    if (!identifier)
        return std::nullopt;
    const QList<SiteAppCore::PasskeyAllowList::Row> rows = list.rows();
    if (std::none_of(rows.cbegin(), rows.cend(),
                     [&identifier](const SiteAppCore::PasskeyAllowList::Row &row) { return row.bundleId == *identifier; }))
        return std::nullopt;
    const std::optional<Signature> signature = signatureOf(bundle, seals);
    if (!signature)
        return std::nullopt;
    // The row is looked up by the identifier and hex cdhash from the checked seal, not by the
    // identifier read before hashing.
    return list.row(signature->identifier, signature->cdhash);
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace Tarvock::PasskeyAgent
