/*
 * Tests the passkey agent as a separate process that a private session bus starts on demand,
 * together with the pieces it uses to judge callers. A caller is a made app bundle whose
 * executable is a copy of a system program, signed with Platform::Seal. Calls are sent by running
 * that copy with dbus-send arguments, so the agent sees the bundle's own process. The allow list
 * is written by rerunning this test binary as a disabled helper test inside the bus's environment.
 * Other tests cover the bus service file, reading a running caller's signature, looking callers up
 * by identifier before hashing, and the size limit of the checked-seal cache.
 */
#include "PrivateBus.h"

#include "Platform/LaunchAgent.h"
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "Platform/UserFolders.h"
#include "Platform/tests/TestPrograms.h"
#include "SiteAppCore/passkeys/PasskeyAgent.h"
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/passkeys/PasskeyAgentXPC.h"
#include "Tarvock/agent/CheckedSeals.h"
#include "Tarvock/agent/PasskeyAgent.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tarvock;

namespace {

// The Tarvock executable inside the bundle that the TARVOCK_TEST_BUNDLE macro names.
const QString tarvock = QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/MacOS/Tarvock");
// The home that every row written here uses; requests with this origin count as the app's own
// site.
const QString home = QStringLiteral("https://mail.example.com");

// A failed ASSERT in this void helper only returns from the helper, so the calling test keeps
// running after the failure is recorded.
void put(const QString &path, const QByteArray &data)
{
    ASSERT_TRUE(writeFile(path, data)) << path.toStdString();
}

// A made app whose executable is a copy of a system program, by default the
// bus's own command-line client.
QString makeCaller(const QString &folder, const QString &name,
                   const QString &program = TestPrograms::find(QStringLiteral("dbus-send")))
{
    // The bundle id is the fixed prefix plus the lowercased name, for example Served gives an id
    // ending in .app.served. The executable is always named dbus-send, matching
    // CFBundleExecutable, whatever program is copied. seed.json is a plain resource, so rewriting
    // it later changes the bundle's files without touching the executable.
    const QString bundle = folder + u'/' + name + QStringLiteral(".app");
    const QVariantMap info{{QStringLiteral("CFBundleExecutable"), QStringLiteral("dbus-send")},
                           {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.quelmerid.harbrix.tarvock.app.") + name.toLower()}};
    put(bundle + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
    put(bundle + QStringLiteral("/Contents/Resources/seed.json"), "{}");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/dbus-send");
    QDir().mkpath(QFileInfo(executable).path());
    QFile::copy(program, executable);
    QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return bundle;
}

// This path must match the executable name that makeCaller writes.
QString executableOf(const QString &bundle)
{
    return bundle + QStringLiteral("/Contents/MacOS/dbus-send");
}

// The keys must match the ones the helper test reads back; the cdhash is stored as hex through
// hexBytes.
QJsonObject rowFor(const QString &bundle, const Platform::Seal::Info &seal)
{
    return {{QStringLiteral("bundleId"), seal.identifier},
            {QStringLiteral("cdhash"), PasskeyAgent::hexBytes(seal.cdhash)},
            {QStringLiteral("bundle"), bundle},
            {QStringLiteral("home"), home}};
}

struct Call
{
    // A status of -1 and a pid of 0 remain when the process does not start within 5 s.
    int status = -1;
    QString output;
    qint64 pid = 0;
};

Call call(const PrivateBus &bus, const QString &program, const QString &method, const QString &argument = {})
{
    // The destination is the agent's service name, so the bus starts the agent if it is not
    // running; the method is the interface name plus the method.
    QStringList arguments{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                          QStringLiteral("--reply-timeout=20000"),
                          QStringLiteral("--dest=") + PasskeyAgent::machServiceName(),
                          SiteAppCore::PasskeyAgentXPC::objectPath(),
                          SiteAppCore::PasskeyAgentXPC::interfaceName() + u'.' + method};
    if (!argument.isEmpty())
        arguments.append(argument);
    QProcess process;
    process.setProcessEnvironment(bus.environment());
    process.start(program, arguments);
    Call result;
    if (!process.waitForStarted(5000))
        return result;
    // The pid is kept so that a refusal line in the bus's error log can be matched to this call.
    result.pid = process.processId();
    process.waitForFinished(30000);
    result.status = process.exitCode();
    // Standard output and standard error are joined, so checks find the expected text whether it
    // came back as a reply or as a bus error.
    result.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

// Declared ahead because startPerform uses it before its definition.
QString bytesArgument(const QByteArray &bytes);

// Starts a perform call that may wait long for its answer.
void startPerform(QProcess &process, const PrivateBus &bus, const QString &program, const QByteArray &request)
{
    // Waits only for the process to start, never for it to finish. The 60 s reply timeout lets the
    // request stay pending while the test makes other calls.
    process.setProcessEnvironment(bus.environment());
    process.start(program, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                            QStringLiteral("--reply-timeout=60000"),
                            QStringLiteral("--dest=") + PasskeyAgent::machServiceName(),
                            SiteAppCore::PasskeyAgentXPC::objectPath(),
                            SiteAppCore::PasskeyAgentXPC::interfaceName() + QStringLiteral(".perform"),
                            bytesArgument(request)});
    process.waitForStarted(5000);
}

QString bytesArgument(const QByteArray &bytes)
{
    // Each byte is written as an unsigned decimal for dbus-send's byte-array syntax, for example
    // "{" becomes array:byte:123.
    QStringList numbers;
    for (const char byte : bytes)
        numbers.append(QString::number(quint8(byte)));
    return QStringLiteral("array:byte:") + numbers.join(u',');
}

QString refusal(qint64 pid)
{
    // The exact line the agent is expected to log for a refused pid.
    return QStringLiteral("Tarvock passkeys: refused process %1, not an app Tarvock signed").arg(pid);
}

} // namespace

// Run in a child on the test's own bus: writes the allow list with the key
// the agent will find in that bus's Secret Service.
TEST(AgentProcessHelper, DISABLED_WritesAllowListRows)
{
    // Runs in a child process whose environment is the bus's, so the folder and key come from
    // there and not from the parent test.
    std::optional<SiteAppCore::PasskeyAllowList> list =
        SiteAppCore::PasskeyAgent::allowList(Platform::UserFolders::applicationSupport());
    ASSERT_TRUE(list.has_value());
    for (const QJsonValue &value : QJsonDocument::fromJson(qgetenv("TARVOCK_TEST_ROWS")).array()) {
        const QJsonObject object = value.toObject();
        SiteAppCore::PasskeyAllowList::Row row;
        row.bundleId = object.value(QStringLiteral("bundleId")).toString();
        row.cdhash = object.value(QStringLiteral("cdhash")).toString();
        row.bundle = object.value(QStringLiteral("bundle")).toString();
        row.home = object.value(QStringLiteral("home")).toString();
        list->put(row);
    }
    // The row count equals the number of rows given only if the list starts empty in this fresh
    // environment and the rows are distinct.
    EXPECT_EQ(list->rows().size(), QJsonDocument::fromJson(qgetenv("TARVOCK_TEST_ROWS")).array().size());
}

TEST(AgentProcess, ServesSealedAppsWithARowAndRefusesEveryoneElse)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << bus.problem().toStdString();
    ASSERT_TRUE(bus.installAgent(tarvock));

    const QString apps = bus.root() + QStringLiteral("/Applications");
    // Three callers: Served has a row; Unlisted is signed but has no row; Changed gets a row, but
    // its seed.json is rewritten after the row is written, so its files no longer match what was
    // recorded.
    const QString served = makeCaller(apps, QStringLiteral("Served"));
    const QString unlisted = makeCaller(apps, QStringLiteral("Unlisted"));
    const QString changed = makeCaller(apps, QStringLiteral("Changed"));
    const Platform::Seal::Info servedSeal = Platform::Seal::sign(served, {}, {}, false);
    (void)Platform::Seal::sign(unlisted, {}, {}, false);
    const Platform::Seal::Info changedSeal = Platform::Seal::sign(changed, {}, {}, false);

    QProcess writer;
    QProcessEnvironment environment = bus.environment();
    environment.insert(QStringLiteral("TARVOCK_TEST_ROWS"),
                       QString::fromUtf8(QJsonDocument(QJsonArray{rowFor(served, servedSeal), rowFor(changed, changedSeal)})
                                             .toJson(QJsonDocument::Compact)));
    writer.setProcessEnvironment(environment);
    // The filter plus the flag for disabled tests makes the child run only the helper test.
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=AgentProcessHelper.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().constData();
    put(changed + QStringLiteral("/Contents/Resources/seed.json"), R"({"changed":true})");

    // The bus starts the agent for the first call.
    const Call ping = call(bus, executableOf(served), QStringLiteral("ping"));
    EXPECT_EQ(ping.status, 0) << ping.output.toStdString();
    EXPECT_TRUE(ping.output.contains(QLatin1String("boolean"))) << ping.output.toStdString();
    // The agent's pid comes from the owner of its service name, and /proc shows that this pid runs
    // the Tarvock executable.
    const qint64 agentPid = bus.ownerPid(PasskeyAgent::machServiceName());
    ASSERT_GT(agentPid, 0);
    EXPECT_EQ(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(agentPid))).canonicalFilePath(),
              QFileInfo(tarvock).canonicalFilePath());

    // The origin differs from the row's home. The call still exits with 0 because NotAllowedError
    // comes back as an ordinary reply, not as a bus error.
    const QByteArray foreign = R"({"kind":"get","origin":"https://example.org","options":{"challenge":"Y2g"}})";
    const Call elsewhere = call(bus, executableOf(served), QStringLiteral("perform"), bytesArgument(foreign));
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.output.toStdString();
    EXPECT_TRUE(elsewhere.output.contains(QLatin1String("NotAllowedError"))) << elsewhere.output.toStdString();
    const Call unreadable = call(bus, executableOf(served), QStringLiteral("perform"), bytesArgument("{"));
    EXPECT_TRUE(unreadable.output.contains(QLatin1String("TypeError"))) << unreadable.output.toStdString();

    // A request of the app's own site waits for a key; while it runs, others are
    // turned away, and a caller that leaves the bus takes its request with it.
    const QByteArray own = R"({"kind":"get","origin":"https://mail.example.com","options":{"challenge":"Y2g"}})";
    // This request uses the row's own origin, so it waits for a key. turnedAway polls with an
    // unreadable perform until the answer changes from TypeError to NotAllowedError, which shows
    // the own-site request is running and other requests are refused.
    QProcess leaving;
    startPerform(leaving, bus, executableOf(served), own);
    const auto turnedAway = [&bus, &served] {
        return call(bus, executableOf(served), QStringLiteral("perform"), bytesArgument("{"))
            .output.contains(QLatin1String("NotAllowedError"));
    };
    EXPECT_TRUE(QTest::qWaitFor(turnedAway, 20000)) << "the request of the app's own site never ran";
    // Killing the dbus-send process removes that caller from the bus. TypeError answers returning
    // afterwards show its request was dropped.
    leaving.kill();
    leaving.waitForFinished(5000);
    EXPECT_TRUE(QTest::qWaitFor([&bus, &served] {
        return call(bus, executableOf(served), QStringLiteral("perform"), bytesArgument("{"))
            .output.contains(QLatin1String("TypeError"));
    }, 5000));

    // A request with no key to answer it ends at its timeout (30 s at the least).
    QProcess timingOut;
    // The request asks for a 1000 ms timeout, yet the test expects at least 29 s before it ends.
    QElapsedTimer requestTime;
    requestTime.start();
    startPerform(timingOut, bus, executableOf(served),
                 R"({"kind":"get","origin":"https://mail.example.com","options":{"challenge":"Y2g","timeout":1000}})");
    // While that request is still pending, each of three callers must get AccessDenied and a
    // logged refusal naming its pid within 2 s: the unlisted bundle, the changed bundle, and the
    // bare system program outside any bundle.
    for (const QString &program : {executableOf(unlisted), executableOf(changed), TestPrograms::find(QStringLiteral("dbus-send"))}) {
        const Call refused = call(bus, program, QStringLiteral("ping"));
        EXPECT_NE(refused.status, 0) << program.toStdString();
        EXPECT_TRUE(refused.output.contains(QLatin1String("AccessDenied"))) << refused.output.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&bus, &refused] { return bus.errors().contains(refusal(refused.pid)); }, 2000))
            << program.toStdString();
    }
    // An unchanged owner pid shows that the refusals did not restart the agent.
    EXPECT_EQ(bus.ownerPid(PasskeyAgent::machServiceName()), agentPid);

    ASSERT_TRUE(timingOut.waitForFinished(60000));
    EXPECT_TRUE(timingOut.readAllStandardOutput().contains("NotAllowedError"));
    EXPECT_GE(requestTime.elapsed(), 29000);
    // Timing starts when the timed-out request ends, so the wait below measures the idle time
    // after the last accepted request.
    QElapsedTimer sinceLastRequest;
    sinceLastRequest.start();

    // Refused calls are no activity: the agent leaves 30 s after the last request.
    ASSERT_TRUE(QTest::qWaitFor([&bus] { return bus.ownerPid(PasskeyAgent::machServiceName()) <= 0; }, 45000));
    // The agent must release its name no sooner than about 30 s after that request. Its process is
    // then expected to be gone from /proc as well.
    EXPECT_GE(sinceLastRequest.elapsed(), 29000);
    EXPECT_TRUE(QTest::qWaitFor([agentPid] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(agentPid)); }, 5000));
}

TEST(AgentProcess, RegistersItsServiceFileForThisExecutable)
{
    Platform::LaunchAgent agent = PasskeyAgent::launchAgent();
    // The service file is named after the agent's bus name.
    EXPECT_EQ(QFileInfo(agent.path()).fileName(), QStringLiteral("com.quelmerid.harbrix.tarvock.passkeys.service"));
    (void)agent.unregisterAgent();
    // Unregistering first means the sync below has to write the file anew.
    EXPECT_EQ(agent.status(), Platform::LaunchAgent::Status::notRegistered);
    PasskeyAgent::syncAgentRegistration();
    EXPECT_EQ(agent.status(), Platform::LaunchAgent::Status::enabled);
    QFile file(agent.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The file names the service and a quoted Exec path, and the path is followed by the quoted
    // --passkey-agent flag.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[D-BUS Service]\nName=com.quelmerid.harbrix.tarvock.passkeys\nExec=\"")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\" \"--passkey-agent\"\n")));
    file.close();

    // A file that names another program is not this agent's: it is written anew.
    put(agent.path(), "[D-BUS Service]\nName=com.quelmerid.harbrix.tarvock.passkeys\nExec=/old/Tarvock --passkey-agent\n");
    // A file whose Exec names a different program reads as not registered, and the sync writes it
    // again.
    EXPECT_EQ(agent.status(), Platform::LaunchAgent::Status::notRegistered);
    PasskeyAgent::syncAgentRegistration();
    EXPECT_EQ(agent.status(), Platform::LaunchAgent::Status::enabled);
    // Unregistering removes the file, so no service file is left behind after the test.
    EXPECT_TRUE(agent.unregisterAgent());
    EXPECT_FALSE(QFileInfo::exists(agent.path()));
}

TEST(AgentProcess, CallerSignatureNeedsARunningSealedBundle)
{
    QTemporaryDir dir;
    // The copied program is sleep, so the bundle stays running for 30 s while its signature is
    // read.
    const QString bundle = makeCaller(dir.path(), QStringLiteral("Probe"), TestPrograms::find(QStringLiteral("sleep")));
    const Platform::Seal::Info seal = Platform::Seal::sign(bundle, {}, {}, false);
    QProcess running;
    running.start(executableOf(bundle), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(5000));
    // The signature is the seal's identifier plus its cdhash in hex.
    EXPECT_EQ(PasskeyAgent::callerSignature(running.processId()),
              (PasskeyAgent::Signature{seal.identifier, PasskeyAgent::hexBytes(seal.cdhash)}));

    // Writing "{ }" where "{}" was sealed makes the signature unreadable, and restoring "{}" makes
    // it readable again, so the bundle's current files are compared each time.
    put(bundle + QStringLiteral("/Contents/Resources/seed.json"), "{ }");
    EXPECT_FALSE(PasskeyAgent::callerSignature(running.processId()).has_value());
    put(bundle + QStringLiteral("/Contents/Resources/seed.json"), "{}");
    ASSERT_TRUE(PasskeyAgent::callerSignature(running.processId()).has_value());

    // A resealed bundle whose executable was replaced under the running process.
    QFile::remove(executableOf(bundle));
    // The process still runs the old executable, so resealing the new files gives it no signature.
    QFile::copy(TestPrograms::find(QStringLiteral("sleep")), executableOf(bundle));
    (void)Platform::Seal::sign(bundle, {}, {}, true);
    EXPECT_FALSE(PasskeyAgent::callerSignature(running.processId()).has_value());
    running.kill();
    running.waitForFinished(5000);

    // The test's own process is not in a sealed bundle, and 999999999 is expected to be a pid with
    // no process behind it.
    EXPECT_FALSE(PasskeyAgent::callerSignature(QCoreApplication::applicationPid()).has_value());
    EXPECT_FALSE(PasskeyAgent::callerSignature(999999999).has_value());
    // Bytes 00, ff and 10 become lowercase hex, two digits per byte.
    EXPECT_EQ(PasskeyAgent::hexBytes(QByteArray::fromHex("00ff10")), QStringLiteral("00ff10"));
}

// A caller is looked up by its seal's identifier first: one with no row
// costs no hashing of its files, whatever its size.
TEST(AgentProcess, CallersWithoutARowAreRefusedBeforeTheirFilesAreHashed)
{
    // Both bundles run sleep, and only Listed gets a row in the list.
    QTemporaryDir dir;
    const QString listed = makeCaller(dir.filePath(QStringLiteral("a")), QStringLiteral("Listed"), TestPrograms::find(QStringLiteral("sleep")));
    const QString unlisted = makeCaller(dir.filePath(QStringLiteral("b")), QStringLiteral("Unlisted"), TestPrograms::find(QStringLiteral("sleep")));
    const Platform::Seal::Info seal = Platform::Seal::sign(listed, {}, {}, false);
    (void)Platform::Seal::sign(unlisted, {}, {}, false);
    SiteAppCore::PasskeyAllowList list(std::make_shared<SiteAppCore::DiskFiles>(false),
                                       dir.filePath(QStringLiteral("passkey-apps.json")), QByteArray(32, 'k'));
    list.put({seal.identifier, PasskeyAgent::hexBytes(seal.cdhash), listed, home, {}, {}});

    QStringList hashed;
    // The cache holds four bundles, and every hash it takes is recorded in hashed.
    CheckedSeals seals(4, [&hashed](const QString &bundle) {
        hashed.append(bundle);
        return CheckedSeals::liveHash(bundle);
    });
    QProcess listedRun;
    QProcess unlistedRun;
    listedRun.start(executableOf(listed), {QStringLiteral("30")});
    unlistedRun.start(executableOf(unlisted), {QStringLiteral("30")});
    ASSERT_TRUE(listedRun.waitForStarted(5000));
    ASSERT_TRUE(unlistedRun.waitForStarted(5000));

    // The unlisted caller is refused before any hash is taken, and nothing is added to the cache.
    EXPECT_EQ(PasskeyAgent::callerRow(unlistedRun.processId(), list, seals), std::nullopt);
    EXPECT_EQ(hashed, QStringList());
    EXPECT_EQ(seals.size(), 0);

    const std::optional<SiteAppCore::PasskeyAllowList::Row> row = PasskeyAgent::callerRow(listedRun.processId(), list, seals);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->bundle, listed);
    EXPECT_EQ(hashed, QStringList{listed});
    // A second lookup of the unchanged bundle is answered from the cache, so hashed still holds
    // one entry.
    ASSERT_TRUE(PasskeyAgent::callerRow(listedRun.processId(), list, seals).has_value());
    EXPECT_EQ(hashed, QStringList{listed}) << "an unchanged bundle is hashed once";

    // Other code that claims a listed identifier is hashed, and refused.
    put(unlisted + QStringLiteral("/Contents/Info.plist"),
        Platform::PropertyList::toXml(QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("dbus-send")},
                                                  {QStringLiteral("CFBundleIdentifier"), seal.identifier}}));
    // Unlisted now claims Listed's identifier and is resealed, so the lookup finds a row and
    // hashes Unlisted, yet still refuses it.
    put(unlisted + QStringLiteral("/Contents/Resources/seed.json"), R"({"other":true})");
    (void)Platform::Seal::sign(unlisted, {}, {}, true);
    EXPECT_EQ(PasskeyAgent::callerRow(unlistedRun.processId(), list, seals), std::nullopt);
    EXPECT_EQ(hashed, (QStringList{listed, unlisted}));

    listedRun.kill();
    unlistedRun.kill();
    listedRun.waitForFinished(5000);
    unlistedRun.waitForFinished(5000);
}

// Only the most recently checked bundles are kept; one that fell out is hashed again.
TEST(CheckedSeals, KeepsOnlyTheLatestBundles)
{
    // Each bundle copies true and is sealed in its own folder.
    QTemporaryDir dir;
    QStringList bundles;
    for (int i = 0; i < 4; ++i) {
        bundles.append(makeCaller(dir.filePath(QString::number(i)), QStringLiteral("App"), TestPrograms::find(QStringLiteral("true"))));
        (void)Platform::Seal::sign(bundles.last(), {}, {}, false);
    }
    QStringList hashed;
    // Trace with room for two: checking bundles 0–3 hashes all four and leaves 2 and 3 in the
    // cache. Checking 3 and 2 again takes no hash. Checking 0 again is the fifth hash, and the
    // size stays at 2.
    CheckedSeals seals(2, [&hashed](const QString &bundle) {
        hashed.append(bundle);
        return CheckedSeals::liveHash(bundle);
    });
    for (const QString &bundle : bundles)
        EXPECT_TRUE(seals.check(bundle).has_value()) << bundle.toStdString();
    EXPECT_EQ(seals.size(), 2);
    EXPECT_TRUE(seals.check(bundles.at(3)).has_value());
    EXPECT_TRUE(seals.check(bundles.at(2)).has_value());
    EXPECT_EQ(hashed, bundles);
    EXPECT_TRUE(seals.check(bundles.at(0)).has_value());
    EXPECT_EQ(hashed.size(), 5);
    EXPECT_EQ(hashed.last(), bundles.at(0));
    EXPECT_EQ(seals.size(), 2);
}
