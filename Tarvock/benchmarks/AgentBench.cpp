// The passkey agent as a made app meets it: a ping round trip through the
// session bus, and the idle agent's resident memory. The benchmark runs on a
// bus of its own and calls from a sealed copy of itself with an allow-list row.
// Also the check of a caller with a large bundle and no row, which must not
// grow with the bundle.
#include "Tarvock/tests/agent/PrivateBus.h"

#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/passkeys/PasskeyAgentXPC.h"
#include "Tarvock/agent/CheckedSeals.h"
#include "Tarvock/agent/PasskeyAgent.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstring>
#include <iostream>

using namespace Tarvock;

namespace {

const char *const callerArgument = "--sealed-caller";

// The agent's name, as the benchmark's own bundle would name it otherwise.
QString &serviceName()
{
    static QString name;
    return name;
}

QDBusMessage pingMessage()
{
    return QDBusMessage::createMethodCall(serviceName(), SiteAppCore::PasskeyAgentXPC::objectPath(),
                                          SiteAppCore::PasskeyAgentXPC::interfaceName(), QStringLiteral("ping"));
}

bool ping()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(pingMessage());
    return reply.type() == QDBusMessage::ReplyMessage;
}

void BM_PingRoundTrip(benchmark::State &state)
{
    if (!ping()) {
        state.SkipWithError("the agent refused or did not answer");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ping());
}
BENCHMARK(BM_PingRoundTrip)->Unit(benchmark::kMillisecond);

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void BM_IdleAgentResidentMemory(benchmark::State &state)
{
    if (!ping()) {
        state.SkipWithError("the agent refused or did not answer");
        return;
    }
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(serviceName());
    qint64 kib = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kib = residentKiB(pid.value()));
    state.counters["resident_MB"] = double(kib) / 1024.0;
    state.counters["bar_MB"] = 25;
}
BENCHMARK(BM_IdleAgentResidentMemory)->Iterations(10);

// A running made app of many files whose identifier has no row.
void BM_UnlistedCallerCheck(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString bundle = dir.filePath(QStringLiteral("Large.app"));
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        Platform::PropertyList::toXml(QVariantMap{
            {QStringLiteral("CFBundleExecutable"), QStringLiteral("sleep")},
            {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.large")}}));
    for (int i = 0; i < state.range(0); ++i)
        writeFile(bundle + QStringLiteral("/Contents/Resources/%1/%2.txt").arg(i / 500).arg(i), QByteArray::number(i));
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/sleep");
    QDir().mkpath(QFileInfo(executable).path());
    QFile::copy(QStringLiteral("/usr/bin/sleep"), executable);
    QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    (void)Platform::Seal::sign(bundle, {}, {}, false);
    SiteAppCore::PasskeyAllowList list(std::make_shared<SiteAppCore::DiskFiles>(false),
                                       dir.filePath(QStringLiteral("passkey-apps.json")), QByteArray(32, 'k'));
    list.put({QStringLiteral("com.example.listed"), QStringLiteral("00"), dir.path(), QStringLiteral("https://mail.example.com"), {}, {}});
    QProcess running;
    running.start(executable, {QStringLiteral("60")});
    if (!running.waitForStarted(5000)) {
        state.SkipWithError("the caller did not start");
        return;
    }
    CheckedSeals seals;
    for (auto _ : state)
        benchmark::DoNotOptimize(PasskeyAgent::callerRow(running.processId(), list, seals));
    running.kill();
    running.waitForFinished(5000);
}
BENCHMARK(BM_UnlistedCallerCheck)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Sets up the bus, the agent's service file and a sealed copy of this
// program with its row, then runs the benchmarks in that copy.
int runFromSealedCopy(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.ok()) {
        // scripts/test has made sure of every program: there a skip would hide a missing one.
        const bool required = qEnvironmentVariable("TARVOCK_TEST_PROGRAMS") == QLatin1String("required");
        std::cerr << "AgentBench: " << qPrintable(bus.problem()) << (required ? "\n" : "; skipped\n");
        return required ? 1 : 0;
    }
    bus.installAgent(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock"));

    const QString bundle = bus.root() + QStringLiteral("/Applications/Bench.app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/AgentBench");
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        Platform::PropertyList::toXml(QVariantMap{
            {QStringLiteral("CFBundleExecutable"), QStringLiteral("AgentBench")},
            {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.quelmerid.harbrix.tarvock.app.bench")}}));
    QDir().mkpath(QFileInfo(executable).path());
    QFile::copy(QCoreApplication::applicationFilePath(), executable);
    QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Platform::Seal::Info seal = Platform::Seal::sign(bundle, {}, {}, false);

    // The row is written with the key the agent will find on this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    std::optional<SiteAppCore::PasskeyAllowList> list = SiteAppCore::PasskeyAgent::allowList(bus.dataHome());
    if (!list) {
        std::cerr << "AgentBench: no allow-list key; skipped\n";
        return 0;
    }
    list->put({seal.identifier, PasskeyAgent::hexBytes(seal.cdhash), bundle, QStringLiteral("https://mail.example.com"), {}, {}});

    QStringList arguments{QString::fromLatin1(callerArgument), PasskeyAgent::machServiceName()};
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QProcess caller;
    caller.setProcessChannelMode(QProcess::ForwardedChannels);
    caller.setProcessEnvironment(bus.environment());
    caller.start(executable, arguments);
    caller.waitForFinished(-1);
    // The Secret Service library ends a process whose session bus closes
    // (SIGTERM); here the bus that closes is this benchmark's own.
    std::signal(SIGTERM, SIG_IGN);
    return caller.exitCode();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || std::strcmp(argv[1], callerArgument) != 0)
        return runFromSealedCopy(argc, argv);
    serviceName() = QString::fromLocal8Bit(argv[2]);
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
