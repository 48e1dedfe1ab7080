#include "Tarvock/agent/PasskeyAgent.h"

#include "Platform/LaunchAgent.h"
#include "Platform/Processes.h"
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

#include <cstdlib>
#include <cstring>

namespace Tarvock::PasskeyAgent {

namespace {

constexpr std::chrono::seconds idleTime(30);

bool requested(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--passkey-agent") == 0)
            return true;
    }
    return false;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 0;

    const std::optional<SiteAppCore::PasskeyAllowList> list =
        SiteAppCore::PasskeyAgent::allowList(Platform::UserFolders::applicationSupport());
    AgentGate gate(idleTime, [] { QCoreApplication::exit(0); });
    SystemPasskeys performer(std::make_shared<UsbSecurityKeys>(), new PromptProcess);
    AgentSessions sessions(performer, gate);
    AgentBusService service(sessions, [&list](qint64 pid) -> std::optional<SiteAppCore::PasskeyAllowList::Row> {
        const std::optional<Signature> signature = callerSignature(pid);
        if (!signature || !list)
            return std::nullopt;
        return list->row(signature->identifier, signature->cdhash);
    });
    if (!bus.registerObject(SiteAppCore::PasskeyAgentXPC::objectPath(), &service,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(machServiceName())) {
        return 0; // another agent serves this user already
    }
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
    const QString link = QStringLiteral("/proc/%1/exe").arg(pid);
    const QString executable = QFile::symLinkTarget(link);
    // A replaced or removed executable no longer answers for the bundle on disk.
    if (executable.isEmpty() || executable.endsWith(QLatin1String(" (deleted)")) || !sameFile(link, executable))
        return std::nullopt;
    const QString bundle = Platform::Processes::bundleOfExecutable(executable);
    if (bundle.isEmpty())
        return std::nullopt;
    // Callers are checked on the GUI thread only.
    static CheckedSeals seals;
    const std::optional<Platform::Seal::Info> seal = seals.check(bundle);
    if (!seal || seal->identifier.isEmpty() || seal->cdhash.isEmpty())
        return std::nullopt;
    return Signature{seal->identifier, hexBytes(seal->cdhash)};
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace Tarvock::PasskeyAgent
