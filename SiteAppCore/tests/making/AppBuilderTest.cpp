/*
 * Tests AppBuilder, which copies a template Shell.app into a hidden staging folder under the apps
 * folder, writes the spec, icon and Info.plist into it, has it signed, moves it into place, and
 * then writes options.json under the support folder and a row in the passkey allow list. The
 * fixture gives every builder it makes the same RecordingFiles and TestSigner. A test can
 * therefore make a named file operation or the signing fail, and then check that the apps folder
 * still holds one whole, sealed bundle with its settings. Each test starts from a fresh temporary
 * root with the shipped template copied in. Helpers read Info.plist, options.json and the
 * allow-list rows back from disk to check what the builder left.
 */
#include "SiteAppCore/files/DiskFiles.h"
#include "SiteAppCore/links/ClaimStatus.h"
#include "SiteAppCore/making/AppBuilder.h"
#include "SiteAppCore/making/Codesign.h"
#include "SiteAppCore/making/Library.h"
#include "SiteAppCore/record/MakeError.h"

#include "HarbrixKit/utilities/Failure.h"
#include "Platform/FileTree.h"
#include "Platform/PropertyList.h"
#include "Platform/Seal.h"
#include "Platform/SystemError.h"
#include "Platform/UserFolders.h"
#include "Platform/tests/TestPrograms.h"

#include "QtPrinters.h"
#include "RecordingFiles.h"
#include "TestSigner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace SiteAppCore;

namespace {

// Prefix of every bundle identifier the builder accepts: an app's id is this, then ".app.", then
// the spec's id, as in "….app.mail-x1y2z3". It also names the support subfolder that holds the
// passkey list.
const QString maker = QStringLiteral("com.quelmerid.harbrix.tarvock");

AppSpec mail()
{
    return AppSpec(QStringLiteral("mail-x1y2z3"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.com/inbox"));
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Parent folders are made first, so a path deep inside a bundle or a data location can be
    // written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed open ends only this helper with a fatal failure; the calling test goes on to its
    // next check.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so a comparison with expected contents fails
    // as a mismatch instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the MakeError carried by a HarbrixKit::Failure, or nullopt when the action returns
// normally. Any other exception, such as Platform::SystemError, leaves this helper and reaches the
// test.
std::optional<MakeError> makeErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HarbrixKit::Failure<MakeError> &failure) {
        return failure.error();
    }
    return std::nullopt;
}

bool sealHolds(const QString &bundle)
{
    // The problem text is empty-free: an absent optional means the seal checks out, and a present
    // one holds the reason.
    const auto problem = Platform::Seal::problem(bundle);
    if (problem)
        ADD_FAILURE() << bundle.toStdString() << ": " << problem->toStdString();
    return !problem;
}

// Points $XDG_DATA_HOME at a folder for the life of the guard.
class DataHome
{
public:
    // The variable may be unset or set to an empty value, and these differ. Both the old bytes and
    // whether the variable existed are kept, so the destructor can restore either state.
    explicit DataHome(const QString &folder)
        : m_saved(qgetenv("XDG_DATA_HOME"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", folder.toUtf8());
    }
    ~DataHome()
    {
        // An unset variable is unset again instead of being put back as empty.
        if (m_wasSet)
            qputenv("XDG_DATA_HOME", m_saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

// The fixture's folders all lie under one QTemporaryDir, so each test starts with no apps, support
// files, caches or preferences from another test.
class AppBuilderTest : public ::testing::Test
{
public:
    // Every test begins with a pristine template copied from the test bundle, so an earlier edit
    // through editTemplate never leaks in.
    AppBuilderTest() { freshTemplate(); }

    void freshTemplate() const
    {
        // Any edited or half-copied template is removed before the copy, because a copy onto an
        // existing folder could mix old and new files.
        QDir(shell).removeRecursively();
        Platform::FileTree::makeFolders(QFileInfo(shell).path());
        Platform::FileTree::copy(QStringLiteral(TARVOCK_TEST_BUNDLE "/Contents/Helpers/Shell.app"), shell);
    }

    // Each call makes a new AppBuilder over the same files and signer objects. Recorded calls and
    // injected failures therefore carry across builders within a test. Passing true makes a test
    // build, whose apps get " (Test)" and ".test" marks.
    AppBuilder builder(bool test = false) const
    {
        return AppBuilder{files, signer, shell, maker, support, test, passkeys(), caches, preferences};
    }

    // The list lives at support/maker/passkey-apps.json with a fixed 32-byte key. By default it
    // reads through its own DiskFiles, so reading rows for a check is neither recorded in nor
    // failed by the fixture's RecordingFiles.
    PasskeyAllowList passkeys(std::shared_ptr<Files> listFiles = std::make_shared<DiskFiles>(false)) const
    {
        return PasskeyAllowList(std::move(listFiles), support + u'/' + maker + QStringLiteral("/passkey-apps.json"),
                                QByteArray(32, 'k'));
    }

    // Must name the same file as passkeys(), because tests delete and compare it directly.
    QString listFile() const { return support + u'/' + maker + QStringLiteral("/passkey-apps.json"); }

    // A builder whose allow list counts how often it asks the keychain for
    // its key; it asks at most once, as the application's does.
    AppBuilder countingKeys(std::atomic<int> &asks) const
    {
        AppBuilder counting = builder();
        // The key source captures the counter by reference, so the atomic must outlive the
        // returned builder. It hands back the same fixed key as passkeys(), so rows written here
        // are readable by the plain list.
        counting.passkeys = PasskeyAllowList(std::make_shared<DiskFiles>(false), listFile(), [&asks] {
            ++asks;
            return std::optional(QByteArray(32, 'k'));
        });
        return counting;
    }

    QStringList rowIds() const
    {
        QStringList ids;
        // A fresh list with the fixed key reads the file each time, so this shows what is on disk
        // now.
        for (const PasskeyAllowList::Row &row : passkeys().rows())
            ids.append(row.bundleId);
        return ids;
    }

    QString path(const QString &relative) const { return root.filePath(relative); }

    // Edits the template's Info.plist.
    void editTemplate(const std::function<void(QVariantMap &)> &edit) const
    {
        // Dereferences the result: the template's Info.plist must exist and parse, or the test
        // crashes here instead of failing.
        QVariantMap info = *Platform::PropertyList::readDictionary(shell + QStringLiteral("/Contents/Info.plist"));
        edit(info);
        // Written back as XML through writeFile, so the builder reads the edited dictionary on its
        // next make.
        writeFile(shell + QStringLiteral("/Contents/Info.plist"), Platform::PropertyList::toXml(info));
    }

    QVariantMap infoOf(const QString &bundle) const
    {
        // A missing or unparsable Info.plist gives an empty map, so value checks fail as
        // mismatches.
        return Platform::PropertyList::readDictionary(bundle + QStringLiteral("/Contents/Info.plist")).value_or(QVariantMap());
    }

    // The version text the template's Info.plist holds.
    QString templateVersion() const { return infoOf(shell).value(QStringLiteral("TarvockShellVersion")).toString(); }

    QStringList entries(const QString &folder) const
    {
        // Hidden entries are included so that a leftover ".tarvock-staging-" folder makes an "only
        // Mail.app" check fail.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList stagingLeft() const
    {
        // The builder stages each make in a hidden folder with this prefix inside the apps folder.
        // An empty result means nothing was left behind.
        return QDir(apps).entryList({QStringLiteral(".tarvock-staging-*")}, QDir::AllEntries | QDir::Hidden);
    }

    std::optional<AppSpec> optionsOf(const QString &bundleId) const
    {
        // options.json lives under support/<bundle id>, apart from the bundle, so settings survive
        // a rebuild or a failed make.
        return AppSpec::fromJson(contents(support + u'/' + bundleId + QStringLiteral("/options.json")));
    }

    // A bundle of another application under the given file name.
    void placeForeignApp(const QString &fileName) const
    {
        // Only an Info.plist with another identifier is written. That is enough for the builder to
        // treat the file name as taken by someone else.
        writeFile(apps + u'/' + fileName + QStringLiteral("/Contents/Info.plist"),
                  Platform::PropertyList::toXml(QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.other.app")}}));
    }

    std::optional<MadeApp> makeOrFail(const AppBuilder &b, const AppSpec &spec, const QByteArray &icon) const
    {
        std::optional<MadeApp> app;
        // The error is reported with its number, but nullopt is returned so the caller can stop
        // with an ASSERT of its own.
        const auto error = makeErrorOf([&] { app = b.make(spec, icon, apps); });
        if (error)
            ADD_FAILURE() << "make failed with " << int(*error);
        return app;
    }

    // Declared before the folder paths so it is constructed first: members are initialised in
    // declaration order, and each path below calls root.filePath.
    QTemporaryDir root;
    const QString apps = root.filePath(QStringLiteral("Apps"));
    const QString shell = root.filePath(QStringLiteral("Template/Shell.app"));
    const QString support = root.filePath(QStringLiteral("support"));
    const QString caches = root.filePath(QStringLiteral("caches"));
    const QString preferences = root.filePath(QStringLiteral("preferences"));
    // Shared by every builder the fixture makes; tests set failures on it and read its recorded
    // calls.
    const std::shared_ptr<RecordingFiles> files = std::make_shared<RecordingFiles>();
    // Shared signer; tests set its failure or its during hook and count signedBundles.
    const std::shared_ptr<TestSigner> signer = std::make_shared<TestSigner>();
};

} // namespace

TEST_F(AppBuilderTest, MakesASealedAppFromTheTemplate)
{
    AppSpec spec = mail();
    // A kept site is set so the passkey row's kept list can be checked against a non-empty value.
    spec.keptSites = {QStringLiteral("accounts.example.com")};
    const MadeApp app = builder().make(spec, "icon bytes", apps);

    const QString bundle = apps + QStringLiteral("/Mail.app");
    // Derived as maker + ".app." + spec id: "com.quelmerid.harbrix.tarvock" + ".app." +
    // "mail-x1y2z3".
    const QString bundleId = maker + QStringLiteral(".app.mail-x1y2z3");
    EXPECT_EQ(app, (MadeApp{spec, bundle, bundleId, templateVersion()}));
    // The staging folder used for this make must be gone once the bundle is in place.
    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Mail.app")}) << "no staging folder is left";

    const QVariantMap info = infoOf(bundle);
    EXPECT_EQ(info.value(QStringLiteral("CFBundleIdentifier")), bundleId);
    EXPECT_EQ(info.value(QStringLiteral("CFBundleName")), QStringLiteral("Mail"));
    EXPECT_EQ(info.value(QStringLiteral("CFBundleDisplayName")), QStringLiteral("Mail"));
    EXPECT_EQ(info.value(QStringLiteral("CFBundleIconFile")), QStringLiteral("AppIcon"));
    // Keys the builder does not set are carried over from the template's Info.plist.
    EXPECT_EQ(info.value(QStringLiteral("CFBundleExecutable")), QStringLiteral("Shell")) << "the template's entries stay";
    EXPECT_EQ(info.value(QStringLiteral("TarvockShellVersion")), templateVersion());
    EXPECT_FALSE(info.contains(QStringLiteral("LSUIElement")));
    EXPECT_EQ(info.value(QStringLiteral("TarvockMadeBy")).toMap(),
              (QVariantMap{{QStringLiteral("maker"), maker},
                           {QStringLiteral("id"), QStringLiteral("mail-x1y2z3")},
                           {QStringLiteral("shell"), templateVersion()},
                           {QStringLiteral("site"), QStringLiteral("https://mail.example.com")}}));
    // With the current template's version and no other inputs, the claim status is needsVeerwin
    // and not updateAppFirst.
    EXPECT_EQ(ClaimStatus::of(app.spec, app.shell, {}, {}).kind, ClaimStatus::Kind::needsVeerwin)
        << "the shipped template honours link claims";
    // The plist is written in XML form, not binary.
    EXPECT_TRUE(contents(bundle + QStringLiteral("/Contents/Info.plist")).startsWith("<?xml"));

    // The spec is stored twice: seed.json inside the bundle, and options.json under support.
    EXPECT_EQ(AppSpec::fromJson(contents(bundle + QStringLiteral("/Contents/Resources/seed.json"))), spec);
    EXPECT_EQ(contents(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns")), "icon bytes");
    EXPECT_EQ(optionsOf(bundleId), spec);
    // The copied shell program must keep its execute permission through the staging copy.
    EXPECT_TRUE(QFileInfo(bundle + QStringLiteral("/Contents/MacOS/Shell")).isExecutable());

    EXPECT_TRUE(sealHolds(bundle));
    const auto seal = Platform::Seal::read(bundle);
    ASSERT_TRUE(seal.has_value());
    EXPECT_EQ(seal->identifier, bundleId);
    // The seal carries exactly these two entitlements, camera and audio input.
    EXPECT_EQ(seal->entitlements, (QVariantMap{{QStringLiteral("com.apple.security.device.camera"), true},
                                               {QStringLiteral("com.apple.security.device.audio-input"), true}}));

    const QList<PasskeyAllowList::Row> rows = passkeys().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].bundleId, bundleId);
    // The row holds the cdhash of the bundle as signed, so a later re-signing must refresh it.
    EXPECT_EQ(rows[0].cdhash, Codesign::cdhash(bundle));
    EXPECT_EQ(rows[0].bundle, bundle);
    EXPECT_EQ(rows[0].home, spec.address);
    EXPECT_EQ(rows[0].kept, spec.keptSites);
}

TEST_F(AppBuilderTest, TheInfoPlistFollowsTheSpecAndTheTemplate)
{
    // Removing the version and adding LSUIElement shows which entries come from the template and
    // which from the spec.
    editTemplate([](QVariantMap &info) {
        info.remove(QStringLiteral("TarvockShellVersion"));
        info.insert(QStringLiteral("LSUIElement"), true);
    });

    const MadeApp dock = builder().make(mail(), "icon", apps);
    // A template without a TarvockShellVersion text yields "0".
    EXPECT_EQ(dock.shell, QStringLiteral("0"));
    EXPECT_EQ(infoOf(dock.bundle).value(QStringLiteral("TarvockMadeBy")).toMap().value(QStringLiteral("shell")),
              QStringLiteral("0"));
    // A dock app drops the template's LSUIElement, so the template cannot force an app into the
    // menu bar.
    EXPECT_FALSE(infoOf(dock.bundle).contains(QStringLiteral("LSUIElement")));

    AppSpec menuBar(QStringLiteral("notes-a1b2c3"), QStringLiteral("Notes"), QStringLiteral("notes"));
    menuBar.livesIn = AppSpec::Home::menuBar;
    const MadeApp notes = builder().make(menuBar, "icon", apps);
    EXPECT_EQ(infoOf(notes.bundle).value(QStringLiteral("LSUIElement")), true);
    // QVariantMap keys come sorted, so this order is alphabetical. "notes" has no origin, so no
    // "site" key is written.
    EXPECT_EQ(infoOf(notes.bundle).value(QStringLiteral("TarvockMadeBy")).toMap().keys(),
              (QStringList{QStringLiteral("id"), QStringLiteral("maker"), QStringLiteral("shell")}))
        << "an address without an origin gives no site";
}

TEST_F(AppBuilderTest, ATestBuildMarksItsApps)
{
    const MadeApp app = builder(true).make(mail(), "icon", apps);
    // A test build adds " (Test)" to the file name and the display name, and ".test" to the bundle
    // id.
    EXPECT_EQ(app.bundle, apps + QStringLiteral("/Mail (Test).app"));
    EXPECT_EQ(app.bundleId, maker + QStringLiteral(".app.mail-x1y2z3.test"));
    EXPECT_EQ(infoOf(app.bundle).value(QStringLiteral("CFBundleName")), QStringLiteral("Mail (Test)"));
    // The options of a test build live under its own ".test" id.
    EXPECT_TRUE(optionsOf(app.bundleId).has_value());
}

TEST_F(AppBuilderTest, MakingAgainReplacesTheAppButNeverAnother)
{
    (void) builder().make(mail(), "old icon", apps);
    AppSpec changed = mail();
    changed.zoom = 1.5;
    (void) builder().make(changed, "new icon", apps);
    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Mail.app")});
    EXPECT_EQ(contents(apps + QStringLiteral("/Mail.app/Contents/Resources/AppIcon.icns")), "new icon");
    // bundleId computes the identifier without making anything.
    EXPECT_EQ(optionsOf(builder().bundleId(mail())), changed);
    EXPECT_TRUE(sealHolds(apps + QStringLiteral("/Mail.app")));

    placeForeignApp(QStringLiteral("Notes.app"));
    // A bundle without an Info.plist cannot be shown to be ours, so its name counts as taken as
    // well.
    writeFile(apps + QStringLiteral("/Broken.app/Contents/MacOS/Shell"), "no Info.plist");
    const QByteArray foreign = contents(apps + QStringLiteral("/Notes.app/Contents/Info.plist"));
    for (const QString &name : {QStringLiteral("Notes"), QStringLiteral("Broken")}) {
        const AppSpec spec(QStringLiteral("other-a1b2c3"), name, QStringLiteral("https://example.com"));
        // Both a foreign bundle and an unreadable one refuse with nameTaken instead of being
        // replaced.
        EXPECT_EQ(makeErrorOf([&] { (void) builder().make(spec, "icon", apps); }), MakeError::nameTaken);
    }
    // The foreign bundle's bytes are unchanged after the refusal.
    EXPECT_EQ(contents(apps + QStringLiteral("/Notes.app/Contents/Info.plist")), foreign);
    // A refused make removes its staging folder too.
    EXPECT_TRUE(stagingLeft().isEmpty());
}

TEST_F(AppBuilderTest, AnInvalidIdFailsBeforeAnythingIsTouched)
{
    const AppSpec spec(QStringLiteral("Mail"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.com"));
    // An id that is not in the accepted form fails with badID before any file operation is
    // recorded and before the apps folder is even created.
    EXPECT_EQ(makeErrorOf([&] { (void) builder().make(spec, "icon", apps); }), MakeError::badID);
    EXPECT_TRUE(files->calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(apps));
}

// Every failure of make leaves the app that was there whole, with its
// settings, and no part of the new one.
TEST_F(AppBuilderTest, EachFailureOfMakeLeavesOneWholeApp)
{
    // One failure point of make per row: how to arrange it, and which error must come back.
    struct Row
    {
        const char *name;
        std::function<void(AppBuilderTest &)> arrange;
        std::optional<MakeError> error; // absent: another error passes through
    };
    const QString other = maker + QStringLiteral(".app.other");
    const QList<Row> rows{
        {"template unreadable", [](AppBuilderTest &t) { QFile::remove(t.shell + QStringLiteral("/Contents/Info.plist")); },
         MakeError::shellMissing},
        {"copy fails", [](AppBuilderTest &t) { t.files->failOn(QStringLiteral("copy"), QStringLiteral("Shell.app")); },
         MakeError::copyFailed},
        {"Info.plist write fails",
         [](AppBuilderTest &t) { t.files->failWhen([](const QString &op, const QString &p) {
             // Only a write to the staged Info.plist fails. Reading the template's Info.plist and
             // writing elsewhere still work.
             return op == QLatin1String("write") && p.contains(QLatin1String(".tarvock-staging-"))
                 && p.endsWith(QLatin1String("Contents/Info.plist")); }); },
         MakeError::writeFailed},
        {"seed.json write fails", [](AppBuilderTest &t) { t.files->failOn(QStringLiteral("write"), QStringLiteral("seed.json")); },
         MakeError::writeFailed},
        {"icon write fails", [](AppBuilderTest &t) { t.files->failOn(QStringLiteral("write"), QStringLiteral("AppIcon.icns")); },
         MakeError::writeFailed},
        {"signing fails",
         [](AppBuilderTest &t) { t.signer->failure = std::make_exception_ptr(HarbrixKit::Failure(MakeError::signingFailed)); },
         MakeError::signingFailed},
        {"signature check fails",
         [](AppBuilderTest &t) { t.signer->failure = std::make_exception_ptr(HarbrixKit::Failure(MakeError::signatureCheckFailed)); },
         MakeError::signatureCheckFailed},
        {"signer's own error",
         [](AppBuilderTest &t) { t.signer->failure = std::make_exception_ptr(Platform::SystemError(EACCES, QStringLiteral("no"))); },
         std::nullopt},
        {"name taken while signing",
         [](AppBuilderTest &t) { t.signer->during = [&t](const QString &) {
             // Runs while the signer works: the installed Mail.app is swapped for a foreign
             // bundle, so moving the new one into place must refuse with nameTaken.
             Platform::FileTree::remove(t.apps + QStringLiteral("/Mail.app"));
             t.placeForeignApp(QStringLiteral("Mail.app")); }; },
         MakeError::nameTaken},
        {"move fails", [](AppBuilderTest &t) { t.files->failOn(QStringLiteral("move"), QStringLiteral("/Mail.app")); },
         MakeError::moveFailed},
        {"options write fails", [](AppBuilderTest &t) { t.files->failOn(QStringLiteral("write"), QStringLiteral("options.json")); },
         MakeError::optionsFailed},
    };
    // Each row starts from an empty apps folder and a fresh template, with no injected failures,
    // and first makes the old app so there is something to keep whole.
    for (const Row &row : rows) {
        // Named reference to the fixture, so each row's arrange lambda can reach its members.
        AppBuilderTest &t = *this;
        QDir(apps).removeRecursively();
        freshTemplate();
        files->clearFailures();
        signer->failure = nullptr;
        signer->during = nullptr;
        const std::optional<MadeApp> made = makeOrFail(builder(), mail(), "old icon");
        ASSERT_TRUE(made.has_value()) << row.name;
        const MadeApp old = *made;
        row.arrange(t);
        AppSpec newer = mail();
        // The new spec differs only in zoom, so whatever is found afterwards must be the old
        // app's.
        newer.zoom = 2;

        bool otherError = false;
        std::optional<MakeError> error;
        try {
            (void) builder().make(newer, "new icon", apps);
        } catch (const HarbrixKit::Failure<MakeError> &failure) {
            error = failure.error();
        } catch (const Platform::SystemError &) {
            // An error of the signer's own type passes through unwrapped instead of being turned
            // into a MakeError.
            otherError = true;
        }
        EXPECT_EQ(error, row.error) << row.name;
        EXPECT_EQ(otherError, !row.error.has_value()) << row.name;
        // Whatever failed, no staging folder stays behind.
        EXPECT_TRUE(stagingLeft().isEmpty()) << row.name;
        // In this row a foreign bundle now holds the name, so the checks that the old Mail.app
        // stays do not apply.
        if (QString(row.name) == QLatin1String("name taken while signing"))
            continue;
        EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Mail.app")}) << row.name;
        // The old icon shows the old bundle is still the one in place, not a half-made new one.
        EXPECT_EQ(contents(old.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns")), "old icon") << row.name;
        EXPECT_TRUE(sealHolds(old.bundle)) << row.name;
        // The old settings stay current; options.json is written only after the new bundle is in
        // place.
        EXPECT_EQ(optionsOf(old.bundleId), old.spec) << row.name;
    }

    // A first make leaves nothing of the app behind.
    for (const char *operation : {"move", "write"}) {
        QDir(apps).removeRecursively();
        QDir(support).removeRecursively();
        files->clearFailures();
        // "move" fails placing the bundle, and "write" fails writing options.json, which comes
        // after the move.
        files->failOn(QLatin1String(operation), QLatin1String(operation) == QLatin1String("move")
                                                    ? QStringLiteral("/Mail.app")
                                                    : QStringLiteral("options.json"));
        EXPECT_NE(makeErrorOf([&] { (void) builder().make(mail(), "icon", apps); }), std::nullopt) << operation;
        // Even when the bundle was already moved into place and only the options failed, a first
        // make takes it away again.
        EXPECT_TRUE(entries(apps).isEmpty()) << operation;
        EXPECT_FALSE(QFileInfo::exists(builder().optionsURL(builder().bundleId(mail())))) << operation;
    }
}

TEST_F(AppBuilderTest, CleanUpFailuresDoNotFailMake)
{
    const QString bundleId = builder().bundleId(mail());
    // Compiled content rules that an earlier build of this app left under WebKit/<bundle id>.
    const QString rules = support + QStringLiteral("/WebKit/") + bundleId + QStringLiteral("/ContentRuleLists");
    writeFile(rules + QStringLiteral("/compiled"), "rules");
    // A stale staging folder with no process id in its name.
    QDir().mkpath(apps + QStringLiteral("/.tarvock-staging-"));

    auto listFiles = std::make_shared<RecordingFiles>();
    // The passkey list write fails as well; a failed row write must not fail the make.
    listFiles->failOn(QStringLiteral("write"), QStringLiteral("passkey-apps.json"));
    AppBuilder failing = builder();
    failing.passkeys = passkeys(listFiles);
    // Every removal of a staging folder or of compiled rules fails, so cleanup fails at each step.
    files->failWhen([](const QString &op, const QString &p) {
        return op == QLatin1String("remove") && (p.contains(QLatin1String(".tarvock-staging-")) || p.endsWith(QLatin1String("ContentRuleLists")));
    });

    const MadeApp app = failing.make(mail(), "icon", apps);
    EXPECT_TRUE(sealHolds(app.bundle));
    EXPECT_EQ(listFiles->calls(QStringLiteral("write")).size(), 1) << "the row was tried";
    // The first removal the builder tries is the stale staging folder, before any other cleanup.
    EXPECT_EQ(files->calls(QStringLiteral("remove")).first().path, apps + QStringLiteral("/.tarvock-staging-"));

    files->clearFailures();
    (void) builder().make(mail(), "icon", apps);
    EXPECT_FALSE(QFileInfo::exists(rules)) << "compiled rules of the earlier build go";
    // This process's own staging folder from the make above stayed, because its removal failed. It
    // names a live process id, so the second make's stale sweep keeps it.
    EXPECT_EQ(stagingLeft().size(), 1) << "the bare stale folder goes; this process's own stays";
    EXPECT_FALSE(stagingLeft().contains(QStringLiteral(".tarvock-staging-")));
}

TEST_F(AppBuilderTest, StaleStagingGoesAndLiveStagingStays)
{
    QProcess finished;
    // A program that exits at once gives a process id that is no longer running.
    finished.start(TestPrograms::find(QStringLiteral("true")));
    ASSERT_TRUE(finished.waitForStarted());
    const qint64 gone = finished.processId();
    finished.waitForFinished();
    QProcess running;
    // A program that sleeps keeps a running process id for the length of the test; it is killed at
    // the end.
    running.start(TestPrograms::find(QStringLiteral("sleep")), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());

    const QString self = QString::number(QCoreApplication::applicationPid());
    // Each name is paired with whether it must survive the sweep. Folders named after this process
    // or a running process stay. Folders are removed when their process has gone, when the id is
    // empty, non-numeric, zero, too large, or holds a newline. A name without the staging prefix
    // is never touched.
    const QList<std::pair<QString, bool>> rows{
        {QStringLiteral(".tarvock-staging-%1-ABC").arg(gone), false},
        {QStringLiteral(".tarvock-staging-%1-ABC").arg(running.processId()), true},
        {QStringLiteral(".tarvock-staging-") + self + QStringLiteral("-ABC"), true},
        {QStringLiteral(".tarvock-staging--") + self + QStringLiteral("--"), true},
        {QStringLiteral(".tarvock-staging-"), false},
        {QStringLiteral(".tarvock-staging-abc-1"), false},
        {QStringLiteral(".tarvock-staging-0-ABC"), false},
        {QStringLiteral(".tarvock-staging-%1\n-ABC").arg(running.processId()), false},
        {QStringLiteral(".tarvock-staging-99999999999-ABC"), false},
        {QStringLiteral("Other.app"), true},
    };
    for (const auto &[name, kept] : rows)
        QDir().mkpath(apps + u'/' + name);

    // Called directly, without a make, so only the sweep's own choices are seen.
    builder().removeStaleStaging(apps);

    for (const auto &[name, kept] : rows)
        EXPECT_EQ(QFileInfo::exists(apps + u'/' + name), kept) << name.toStdString();
    running.kill();
    running.waitForFinished();
}

TEST_F(AppBuilderTest, RebuildMovesAnAppOntoTheCurrentTemplate)
{
    const MadeApp old = builder().make(mail(), "icon", apps);
    editTemplate([](QVariantMap &info) { info.insert(QStringLiteral("TarvockShellVersion"), QStringLiteral("2")); });

    // rebuild takes no icon; it carries the icon over from the existing bundle.
    const MadeApp rebuilt = builder().rebuild(old);

    EXPECT_EQ(rebuilt.shell, QStringLiteral("2"));
    // The spec is unchanged, so the file name and place stay the same.
    EXPECT_EQ(rebuilt.bundle, old.bundle);
    EXPECT_EQ(infoOf(rebuilt.bundle).value(QStringLiteral("TarvockMadeBy")).toMap().value(QStringLiteral("shell")),
              QStringLiteral("2"));
    EXPECT_EQ(contents(rebuilt.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns")), "icon");
    EXPECT_TRUE(sealHolds(rebuilt.bundle));
    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Mail.app")});
}

// Apps made before the template honoured link claims are offered an update,
// and the update moves them onto the template the application ships.
TEST_F(AppBuilderTest, AnAppOfAnOldTemplateIsOutdatedUntilRebuilt)
{
    // The template claims version "1", standing for apps made before link claims were honoured.
    editTemplate([](QVariantMap &info) { info.insert(QStringLiteral("TarvockShellVersion"), QStringLiteral("1")); });
    const MadeApp old = builder().make(mail(), "icon", apps);
    ASSERT_EQ(old.shell, QStringLiteral("1"));
    // An app on that template version must be updated before its link claims can take effect.
    EXPECT_EQ(ClaimStatus::of(old.spec, old.shell, {}, {}).kind, ClaimStatus::Kind::updateAppFirst);

    // Restores the shipped template, whose version differs from "1".
    freshTemplate();
    const Library library{files, builder()};
    // Library lists the app made on version "1" as outdated against the current template.
    EXPECT_EQ(library.outdated(library.apps(apps)), QList<MadeApp>{old});

    const MadeApp rebuilt = builder().rebuild(old);
    EXPECT_EQ(infoOf(rebuilt.bundle).value(QStringLiteral("TarvockMadeBy")).toMap().value(QStringLiteral("shell")),
              templateVersion());
    const QList<MadeApp> listed = library.apps(apps);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().shell, templateVersion());
    EXPECT_TRUE(library.outdated(listed).isEmpty());
    // Once rebuilt on the current template, the app's claim status is needsVeerwin.
    EXPECT_EQ(ClaimStatus::of(listed.first().spec, listed.first().shell, {}, {}).kind, ClaimStatus::Kind::needsVeerwin);
}

TEST_F(AppBuilderTest, RebuildUnderTheCurrentFileNameRemovesTheOldBundle)
{
    MadeApp old = builder().make(mail(), "icon", apps);
    const QString oldBundle = apps + QStringLiteral("/Mail Old.app");
    // Simulates an app whose bundle was renamed outside the builder.
    QDir().rename(old.bundle, oldBundle);
    old.bundle = oldBundle;

    // Rebuild makes the bundle under the name the spec gives and takes away the renamed old one.
    const MadeApp rebuilt = builder().rebuild(old);
    EXPECT_EQ(rebuilt.bundle, apps + QStringLiteral("/Mail.app"));
    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Mail.app")});

    // When the old bundle cannot be taken away, that error comes back and both stay whole.
    QDir().rename(rebuilt.bundle, oldBundle);
    // Moving the old bundle away fails, so the rebuild can only finish half way.
    files->failOn(QStringLiteral("move"), QStringLiteral("/Mail Old.app"));
    // The file layer's own error passes through unwrapped.
    EXPECT_THROW((void) builder().rebuild(old), Platform::SystemError);
    // Both bundles stay: the new Mail.app is not withdrawn when the old one cannot be removed.
    EXPECT_EQ(entries(apps), (QStringList{QStringLiteral("Mail Old.app"), QStringLiteral("Mail.app")}));
    EXPECT_TRUE(sealHolds(oldBundle));
    EXPECT_TRUE(sealHolds(apps + QStringLiteral("/Mail.app")));
}

TEST_F(AppBuilderTest, RebuildRefusesAnAppItCannotRemake)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    MadeApp badId = app;
    badId.spec.id = QStringLiteral("Mail");
    MadeApp notOurs = app;
    notOurs.bundleId = QStringLiteral("org.other.app");
    MadeApp noIcon = app;
    noIcon.bundle = apps + QStringLiteral("/Missing.app");
    // A bad id, a bundle id of another maker, and a bundle path with nothing there all refuse with
    // copyFailed.
    for (const MadeApp &bad : {badId, notOurs, noIcon})
        EXPECT_EQ(makeErrorOf([&] { (void) builder().rebuild(bad); }), MakeError::copyFailed) << bad.bundleId.toStdString();
}

TEST_F(AppBuilderTest, SavingSettingsOnlyLeavesTheBundleAlone)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    // The bundle's seal resources, kept to show a settings-only save does not re-sign.
    const QByteArray seal = contents(Platform::Seal::resourcesPath(app.bundle));
    // Clears the recorded calls so that only the save's calls are compared below.
    files->forget();

    AppSpec edited = app.spec;
    edited.zoom = 1.25;
    edited.address = QStringLiteral("https://mail.example.com/other");
    // Zoom and address alone do not rebuild; nullopt means no new icon.
    const MadeApp saved = builder().save(edited, app, std::nullopt);

    EXPECT_EQ(saved, (MadeApp{edited, app.bundle, app.bundleId, app.shell}));
    EXPECT_EQ(optionsOf(app.bundleId), edited);
    EXPECT_EQ(contents(Platform::Seal::resourcesPath(app.bundle)), seal);
    // seed.json inside the bundle still holds the original spec; only options.json follows the
    // edit.
    EXPECT_EQ(AppSpec::fromJson(contents(app.bundle + QStringLiteral("/Contents/Resources/seed.json"))), app.spec);
    // The only file call through the builder's files is the write of options.json.
    EXPECT_EQ(files->calls(), (QList<RecordingFiles::Call>{{QStringLiteral("write"), builder().optionsURL(app.bundleId)}}));
    // The passkey row's home is updated to the new address without a rebuild.
    EXPECT_EQ(passkeys().rows().value(0).home, edited.address) << "the row follows the address";

    auto listFiles = std::make_shared<RecordingFiles>();
    listFiles->failOn(QStringLiteral("write"), QStringLiteral("passkey-apps.json"));
    AppBuilder failingList = builder();
    failingList.passkeys = passkeys(listFiles);
    edited.zoom = 2;
    // The passkey list write fails, yet the save succeeds and the settings are written.
    EXPECT_EQ(failingList.save(edited, app, std::nullopt).spec, edited) << "a row that cannot be refreshed fails nothing";
    EXPECT_EQ(listFiles->calls(QStringLiteral("write")).size(), 1);
    EXPECT_EQ(optionsOf(app.bundleId), edited);

    files->failOn(QStringLiteral("write"), QStringLiteral("options.json"));
    // A failed options write during a save is reported as optionsFailed.
    EXPECT_EQ(makeErrorOf([&] { (void) builder().save(app.spec, app, std::nullopt); }), MakeError::optionsFailed);
}

TEST_F(AppBuilderTest, SavingWritesOptionsOnlyForIdentifiersItCouldHaveMade)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    files->forget();
    // Another maker, an id that climbs out of the support folder, and an empty id after ".app.".
    // None of these could come from this builder's own bundleId, so no path is built from them.
    for (const QString &bundleId : {QStringLiteral("org.other.app"), maker + QStringLiteral(".app.../../escape"),
                                    maker + QStringLiteral(".app.")}) {
        MadeApp foreign = app;
        foreign.bundleId = bundleId;
        EXPECT_EQ(makeErrorOf([&] { (void) builder().save(app.spec, foreign, std::nullopt); }), MakeError::optionsFailed)
            << bundleId.toStdString();
    }
    // All three are refused before any file call is made.
    EXPECT_TRUE(files->calls().isEmpty());
}

TEST_F(AppBuilderTest, SavingANewNameOrIconBuildsTheAppAgain)
{
    const MadeApp app = builder().make(mail(), "icon", apps);

    // A new icon rebuilds the bundle in place under the same name.
    const MadeApp withIcon = builder().save(app.spec, app, QByteArray("new icon"));
    EXPECT_EQ(withIcon.bundle, app.bundle);
    EXPECT_EQ(contents(app.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns")), "new icon");

    AppSpec renamed = app.spec;
    renamed.name = QStringLiteral("Post");
    // A new name rebuilds under "Post.app" and takes away "Mail.app".
    const MadeApp moved = builder().save(renamed, withIcon, std::nullopt);
    EXPECT_EQ(moved.bundle, apps + QStringLiteral("/Post.app"));
    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("Post.app")});
    EXPECT_EQ(contents(moved.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns")), "new icon");
    // The bundle id does not depend on the name, so the options stay under the same id.
    EXPECT_EQ(optionsOf(moved.bundleId), renamed);
    EXPECT_TRUE(sealHolds(moved.bundle));

    AppSpec docked = renamed;
    docked.livesIn = AppSpec::Home::menuBar;
    // Moving the app to the menu bar rebuilds it with LSUIElement set.
    EXPECT_EQ(infoOf(builder().save(docked, moved, std::nullopt).bundle).value(QStringLiteral("LSUIElement")), true);
}

TEST_F(AppBuilderTest, ACaseOnlyRenameLeavesExactlyOneBundle)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    AppSpec lower = app.spec;
    lower.name = QStringLiteral("mail");

    // Whether the file system treats case or not, exactly one entry named mail.app must remain.
    const MadeApp saved = builder().save(lower, app, std::nullopt);

    EXPECT_EQ(entries(apps), QStringList{QStringLiteral("mail.app")});
    EXPECT_EQ(saved.bundle, apps + QStringLiteral("/mail.app"));
    EXPECT_TRUE(sealHolds(saved.bundle));
}

TEST_F(AppBuilderTest, EachFailureOfSaveLeavesOneWholeApp)
{
    // One failure point of a renaming save per row, and the one bundle that must remain.
    struct Row
    {
        const char *name;
        QString failOperation;
        QString failEnding;
        QString newName;
        MakeError error;
        // After a failed rename the original bundle is the only entry, so a newly placed bundle is
        // withdrawn again.
        QString left; // the one bundle left
    };
    const QList<Row> rows{
        {"rename, options fail", QStringLiteral("write"), QStringLiteral("options.json"), QStringLiteral("Post"),
         MakeError::optionsFailed, QStringLiteral("Mail.app")},
        {"case-only rename, options fail", QStringLiteral("write"), QStringLiteral("options.json"), QStringLiteral("MAIL"),
         MakeError::optionsFailed, QStringLiteral("Mail.app")},
        {"rename, old bundle stays", QStringLiteral("move"), QStringLiteral("/Mail.app"), QStringLiteral("Post"),
         MakeError::moveFailed, QStringLiteral("Mail.app")},
        {"rename, signing fails", QString(), QString(), QStringLiteral("Post"), MakeError::signingFailed,
         QStringLiteral("Mail.app")},
    };
    for (const Row &row : rows) {
        QDir(apps).removeRecursively();
        files->clearFailures();
        signer->failure = nullptr;
        const MadeApp app = builder().make(mail(), "icon", apps);
        const QList<PasskeyAllowList::Row> rowsBefore = passkeys().rows();
        // An empty failOperation marks the row whose failure comes from the signer instead of from
        // a file operation.
        if (row.failOperation.isEmpty())
            signer->failure = std::make_exception_ptr(HarbrixKit::Failure(MakeError::signingFailed));
        else
            files->failWhen([&row](const QString &op, const QString &p) {
                // Moving the staged app into place still works.
                return op == row.failOperation && p.endsWith(row.failEnding) && !p.contains(QLatin1String("staging"));
            });
        AppSpec edited = app.spec;
        edited.name = row.newName;

        EXPECT_EQ(makeErrorOf([&] { (void) builder().save(edited, app, std::nullopt); }), row.error) << row.name;
        EXPECT_EQ(entries(apps), QStringList{row.left}) << row.name;
        EXPECT_TRUE(sealHolds(app.bundle)) << row.name;
        // options.json must still hold the old spec, because it is written after the rename is
        // complete.
        EXPECT_EQ(optionsOf(app.bundleId), app.spec) << row.name << ": the old settings are current";
        // The passkey rows are compared whole, so even a refreshed cdhash or home would fail this
        // check.
        EXPECT_EQ(passkeys().rows(), rowsBefore) << row.name << ": the old app keeps its passkey row";
    }

    files->clearFailures();
    signer->failure = nullptr;
    MadeApp noIcon = builder().make(mail(), "icon", apps);
    // Without its icon the old bundle cannot be rebuilt under a new name, so the save refuses with
    // copyFailed.
    QFile::remove(noIcon.bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    AppSpec renamed = noIcon.spec;
    renamed.name = QStringLiteral("Post");
    EXPECT_EQ(makeErrorOf([&] { (void) builder().save(renamed, noIcon, std::nullopt); }), MakeError::copyFailed);
}

// The keychain may first ask the user to make or unlock a keyring: only an
// app whose pages may use passkeys has a row, and only a row asks for the key.
TEST_F(AppBuilderTest, OnlyAnAppWithPasskeysHasARowAndAsksForTheKey)
{
    // offer is the spec's offerPasskeys, which may be unset; passkeys is whether a row is
    // expected.
    const struct
    {
        const char *name;
        std::optional<bool> offer;
        bool isPrivate;
        bool passkeys;
    } cases[] = {
        {"not chosen yet", std::nullopt, false, true},
        {"on", true, false, true},
        {"off", false, false, false},
        {"private", std::nullopt, true, false},
        {"on but private", true, true, false},
    };
    // Each case runs from empty apps and support folders, so no list file from an earlier case
    // exists.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(apps).removeRecursively();
        QDir(support).removeRecursively();
        std::atomic<int> asks = 0;
        const AppBuilder counting = countingKeys(asks);
        AppSpec spec = mail();
        spec.offerPasskeys = c.offer;
        spec.privateMode = c.isPrivate;
        // Passkeys are offered when offerPasskeys is unset or true and the app is not private.
        EXPECT_EQ(AppBuilder::offersPasskeys(spec), c.passkeys);

        const MadeApp app = counting.make(spec, "icon", apps);
        const QStringList ownRow = c.passkeys ? QStringList{app.bundleId} : QStringList();
        EXPECT_EQ(rowIds(), ownRow) << "made";
        AppSpec zoomed = spec;
        zoomed.zoom = 1.5;
        // A zoom change writes settings only; the row is left as it is.
        const MadeApp saved = counting.save(zoomed, app, std::nullopt);
        EXPECT_EQ(rowIds(), ownRow) << "settings saved";
        AppSpec renamed = zoomed;
        renamed.name = QStringLiteral("Post");
        const MadeApp moved = counting.save(renamed, saved, std::nullopt);
        // Rename and rebuild re-sign, so the row must follow the new bundle with its new cdhash.
        const MadeApp rebuilt = counting.rebuild(moved);
        EXPECT_EQ(rowIds(), ownRow) << "built again";
        if (c.passkeys) {
            EXPECT_EQ(passkeys().rows().value(0).cdhash, Codesign::cdhash(rebuilt.bundle));
        }

        // Trashing takes the row away.
        counting.moveToTrash(rebuilt, false);
        EXPECT_TRUE(rowIds().isEmpty()) << "trashed";
        // Across make, two saves, rebuild and trash, the key is asked for once when passkeys are
        // offered and never otherwise.
        EXPECT_EQ(asks, c.passkeys ? 1 : 0);
        // After trashing, the file exists only in the cases where a row was once written.
        EXPECT_EQ(QFileInfo::exists(listFile()), c.passkeys) << "a list without rows is never written";
    }
}

TEST_F(AppBuilderTest, TurningPasskeysOffTakesTheRowAway)
{
    const struct
    {
        const char *name;
        std::function<void(AppSpec &)> edit;
    } turns[] = {
        {"switched off", [](AppSpec &spec) { spec.offerPasskeys = false; }},
        {"made private", [](AppSpec &spec) { spec.privateMode = true; }},
        {"switched off and renamed",
         [](AppSpec &spec) {
             spec.offerPasskeys = false;
             spec.name = QStringLiteral("Post");
         }},
    };
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.name);
        QDir(apps).removeRecursively();
        // The default spec offers passkeys, so the app starts with a row.
        const MadeApp app = builder().make(mail(), "icon", apps);
        ASSERT_EQ(rowIds(), QStringList{app.bundleId});
        AppSpec edited = app.spec;
        turn.edit(edited);
        // Losing passkeys alone does not rebuild, because a row is removed without re-signing.
        // Only a new name rebuilds.
        EXPECT_EQ(AppBuilder::rebuilds(app.spec, edited, false), edited.name != app.spec.name)
            << "turning passkeys off alone writes only the settings";

        const MadeApp saved = builder().save(edited, app, std::nullopt);
        EXPECT_TRUE(rowIds().isEmpty());
        // The edited spec is saved even when no rebuild happens.
        EXPECT_EQ(optionsOf(saved.bundleId), edited);
    }
}

// Only a seal this builder made itself is vouched for: an app that turns
// passkeys on is signed again, and its row takes the new seal.
TEST_F(AppBuilderTest, TurningPasskeysOnBuildsTheAppAgainWithItsRow)
{
    AppSpec off = mail();
    off.offerPasskeys = false;
    AppSpec on = off;
    on.offerPasskeys = true;
    AppSpec notPrivate = mail();
    AppSpec isPrivate = mail();
    isPrivate.privateMode = true;
    // Gaining passkeys, by turning them on or by leaving private mode, needs a rebuild so the row
    // can take a seal this builder made.
    EXPECT_TRUE(AppBuilder::rebuilds(off, on, false));
    EXPECT_TRUE(AppBuilder::rebuilds(isPrivate, notPrivate, false));
    EXPECT_FALSE(AppBuilder::rebuilds(on, off, false));
    // With offerPasskeys unset and not private, passkeys are already offered, so setting it to
    // true changes nothing.
    EXPECT_FALSE(AppBuilder::rebuilds(notPrivate, on, false)) << "on already";

    const MadeApp app = builder().make(off, "icon", apps);
    ASSERT_TRUE(rowIds().isEmpty());
    // Clears the record so only the save's signing is counted.
    signer->signedBundles.clear();
    const MadeApp saved = builder().save(on, app, std::nullopt);
    EXPECT_EQ(saved.bundle, app.bundle);
    EXPECT_EQ(signer->signedBundles.size(), 1) << "signed again";
    EXPECT_TRUE(sealHolds(saved.bundle));
    const QList<PasskeyAllowList::Row> rows = passkeys().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].bundleId, saved.bundleId);
    EXPECT_EQ(rows[0].cdhash, Codesign::cdhash(saved.bundle));
}

// Taking out a row that is not there needs no key: the file names its apps
// in the clear.
TEST_F(AppBuilderTest, TrashingAnAppWithoutARowAsksForNoKey)
{
    AppBuilder withoutList = builder();
    // This builder keeps no passkey list at all, so the apps it makes get no row.
    withoutList.passkeys.reset();
    AppSpec other = mail();
    other.id = QStringLiteral("chat-x1y2z3");
    other.name = QStringLiteral("Chat");
    // Only this app, made by the builder with a list, has a row.
    const MadeApp chat = builder().make(other, "icon", apps);
    const MadeApp made = withoutList.make(mail(), "icon", apps);
    AppSpec notes = mail();
    notes.id = QStringLiteral("notes-x1y2z3");
    notes.name = QStringLiteral("Notes");
    const MadeApp unlisted = withoutList.make(notes, "icon", apps);
    const QByteArray before = contents(listFile());
    ASSERT_EQ(rowIds(), QStringList{chat.bundleId});

    std::atomic<int> asks = 0;
    // The trashed app's id is absent from the list, and the file names its apps in the clear. So
    // no key is asked and the file is not rewritten.
    countingKeys(asks).moveToTrash(made, true);
    EXPECT_EQ(asks, 0) << "another app's row";
    EXPECT_EQ(contents(listFile()), before) << "the file is not written";

    // With no list file at all, trashing neither asks for a key nor creates the file.
    QFile::remove(listFile());
    countingKeys(asks).moveToTrash(unlisted, false);
    EXPECT_EQ(asks, 0) << "no list at all";
    EXPECT_FALSE(QFileInfo::exists(listFile()));
}

// A row that goes needs no key: the file names its apps in the clear. With
// the keyring locked, no question is put and the row goes all the same.
TEST_F(AppBuilderTest, ARowGoesWithoutTheKey)
{
    AppSpec off = mail();
    off.offerPasskeys = false;
    const struct
    {
        const char *name;
        std::function<void(const AppBuilder &, const MadeApp &)> act;
    } ways[] = {
        {"trashed", [](const AppBuilder &b, const MadeApp &app) { b.moveToTrash(app, false); }},
        {"passkeys switched off",
         [&off](const AppBuilder &b, const MadeApp &app) { (void)b.save(off, app, std::nullopt); }},
        {"made again without passkeys",
         [&](const AppBuilder &b, const MadeApp &) { (void)b.make(off, "icon", apps); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        QDir(apps).removeRecursively();
        QFile::remove(listFile());
        const MadeApp app = builder().make(mail(), "icon", apps);
        ASSERT_EQ(rowIds(), QStringList{app.bundleId});
        std::atomic<int> asks = 0;
        AppBuilder locked = builder();
        // The key source counts each request and always refuses, like a locked keyring.
        locked.passkeys = PasskeyAllowList(std::make_shared<DiskFiles>(false), listFile(), [&asks] {
            ++asks;
            return std::optional<QByteArray>();
        });

        // Each way must remove the row without asking for the key.
        way.act(locked, app);
        EXPECT_FALSE(passkeys().names(app.bundleId));
        EXPECT_EQ(asks, 0);
    }
}

TEST_F(AppBuilderTest, RebuildsWhenTheSystemWouldShowTheChange)
{
    const AppSpec base = mail();
    AppSpec named = base;
    named.name = QStringLiteral("Post");
    AppSpec menuBar = base;
    menuBar.livesIn = AppSpec::Home::menuBar;
    AppSpec zoomed = base;
    zoomed.zoom = 2;
    EXPECT_TRUE(AppBuilder::rebuilds(base, named, false));
    EXPECT_TRUE(AppBuilder::rebuilds(base, menuBar, false));
    // The third argument set to true forces a rebuild even when the spec has not changed.
    EXPECT_TRUE(AppBuilder::rebuilds(base, base, true));
    // Zoom is read from the settings at run time, so it never calls for a rebuild.
    EXPECT_FALSE(AppBuilder::rebuilds(base, zoomed, false));
}

TEST_F(AppBuilderTest, ShellVersionComesFromTheTemplate)
{
    EXPECT_EQ(builder().shellVersion(), templateVersion());
    editTemplate([](QVariantMap &info) { info.insert(QStringLiteral("TarvockShellVersion"), QStringLiteral("12")); });
    EXPECT_EQ(builder().shellVersion(), QStringLiteral("12"));
    // An integer value is not a text, so it is ignored and "0" is given.
    editTemplate([](QVariantMap &info) { info.insert(QStringLiteral("TarvockShellVersion"), qint64(7)); });
    EXPECT_EQ(builder().shellVersion(), QStringLiteral("0")) << "only a text counts";
    QFile::remove(shell + QStringLiteral("/Contents/Info.plist"));
    // A missing Info.plist also gives "0" instead of an error.
    EXPECT_EQ(builder().shellVersion(), QStringLiteral("0"));
}

TEST_F(AppBuilderTest, WebsiteDataLiesWhereTheWebEngineKeepsItOnlyForOurApps)
{
    const QString id = maker + QStringLiteral(".app.mail-x1y2z3");
    // Five places, in this order: the WebKit folder, the caches folder, the HTTPStorages folder
    // and its binarycookies file, and the Cookies binarycookies file.
    EXPECT_EQ(builder().websiteDataLocations(id),
              (QStringList{support + QStringLiteral("/WebKit/") + id, caches + u'/' + id,
                           support + QStringLiteral("/HTTPStorages/") + id,
                           support + QStringLiteral("/HTTPStorages/") + id + QStringLiteral(".binarycookies"),
                           support + QStringLiteral("/Cookies/") + id + QStringLiteral(".binarycookies")}));
    // A test builder accepts its ".test" ids, which the plain builder refuses.
    EXPECT_EQ(builder(true).websiteDataLocations(id + QStringLiteral(".test")).size(), 5);

    // Another maker, an empty id, a missing ".app." separator, an id that climbs out of the
    // folder, an id in the wrong form, and a test id given to a plain builder all get no locations
    // and a size of 0.
    for (const QString &other : {QStringLiteral("org.other.app.mail"), maker + QStringLiteral(".app."), maker + QStringLiteral(".app"),
                                 maker + QStringLiteral(".app.../../Documents"), maker + QStringLiteral(".app.Mail"),
                                 id + QStringLiteral(".test")}) {
        EXPECT_TRUE(builder().websiteDataLocations(other).isEmpty()) << other.toStdString();
        EXPECT_EQ(builder().websiteDataSize(other), 0);
    }
}

TEST_F(AppBuilderTest, WebsiteDataIsMeasuredAndClearedInOrder)
{
    const QString id = maker + QStringLiteral(".app.mail-x1y2z3");
    EXPECT_EQ(builder().websiteDataSize(id), 0) << "an app that never ran";
    // Clearing data of an app that never ran makes no file call at all.
    builder().clearWebsiteData(id);
    EXPECT_TRUE(files->calls().isEmpty());

    const QStringList locations = builder().websiteDataLocations(id);
    writeFile(locations[0] + QStringLiteral("/Default/cookies"), QByteArray(20000, 'c'));
    writeFile(locations[1] + QStringLiteral("/cache"), QByteArray(20000, 'c'));
    writeFile(locations[2] + QStringLiteral("/store"), "s");
    writeFile(locations[3], "b");
    writeFile(locations[4], "b");
    // Sizes are summed over every location: two files of 20000 bytes alone give at least 40000.
    EXPECT_GE(builder().websiteDataSize(id), 40000);

    // Removing the second location fails.
    files->failOn(QStringLiteral("remove"), locations[1]);
    EXPECT_THROW(builder().clearWebsiteData(id), Platform::SystemError);
    // Locations are removed in list order and clearing stops at the first failure, so only the
    // first is gone.
    EXPECT_FALSE(QFileInfo::exists(locations[0]));
    for (const QString &location : locations.mid(1))
        EXPECT_TRUE(QFileInfo::exists(location)) << location.toStdString();

    files->clearFailures();
    // Once the failure is cleared, a second clear removes all of them.
    builder().clearWebsiteData(id);
    for (const QString &location : locations)
        EXPECT_FALSE(QFileInfo::exists(location)) << location.toStdString();
    EXPECT_EQ(builder().websiteDataSize(id), 0);
}

TEST_F(AppBuilderTest, MovingToTheTrashKeepsSettingsUnlessAsked)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    const QString data = builder().websiteDataLocations(app.bundleId).first();
    const QString plist = preferences + u'/' + app.bundleId + QStringLiteral(".plist");
    writeFile(data + QStringLiteral("/store"), "logins");
    writeFile(plist, "prefs");
    files->forget();

    // false keeps settings: only the bundle goes to the trash, though its passkey row is still
    // taken away.
    builder().moveToTrash(app, false);

    EXPECT_FALSE(QFileInfo::exists(app.bundle));
    EXPECT_TRUE(passkeys().rows().isEmpty());
    EXPECT_TRUE(optionsOf(app.bundleId).has_value());
    EXPECT_TRUE(QFileInfo::exists(data));
    EXPECT_TRUE(QFileInfo::exists(plist));
    // The list is read through its own DiskFiles, so the only recorded call is the trash of the
    // bundle.
    EXPECT_EQ(files->calls(), (QList<RecordingFiles::Call>{{QStringLiteral("trash"), app.bundle}}));
}

TEST_F(AppBuilderTest, MovingToTheTrashWithSettingsTakesEverythingInOrder)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    const QStringList locations = builder().websiteDataLocations(app.bundleId);
    const QString plist = preferences + u'/' + app.bundleId + QStringLiteral(".plist");
    writeFile(locations[0] + QStringLiteral("/store"), "logins");
    // Only the first and last locations exist, so only those two are expected to be removed.
    writeFile(locations[4], "cookies");
    writeFile(plist, "prefs");
    files->forget();

    builder().moveToTrash(app, true);

    const QString supportFolder = support + u'/' + app.bundleId;
    // The order is the bundle to the trash first, then the existing website data, then the support
    // folder, and last the preferences through removeDefaults. Locations that do not exist get no
    // call.
    EXPECT_EQ(files->calls(), (QList<RecordingFiles::Call>{{QStringLiteral("trash"), app.bundle},
                                                           {QStringLiteral("remove"), locations[0]},
                                                           {QStringLiteral("remove"), locations[4]},
                                                           {QStringLiteral("remove"), supportFolder},
                                                           {QStringLiteral("removeDefaults"), plist}}));
    for (const QString &gone : {app.bundle, locations[0], locations[4], supportFolder, plist})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
}

TEST_F(AppBuilderTest, ABuilderWithoutCachesOrPreferencesUsesTheUsersOwn)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    AppBuilder plain = builder();
    plain.caches.clear();
    plain.preferences.clear();
    files->forget();

    // An empty caches folder falls back to the user's caches folder.
    EXPECT_EQ(plain.websiteDataLocations(app.bundleId)[1], Platform::UserFolders::caches() + u'/' + app.bundleId);
    plain.moveToTrash(app, true);
    const QString plist = Platform::UserFolders::preferences() + u'/' + app.bundleId + QStringLiteral(".plist");
    // The preferences plist is removed from the user's preferences folder.
    EXPECT_EQ(files->calls().last(), (RecordingFiles::Call{QStringLiteral("removeDefaults"), plist}));
    // No path starts with "/" plus the maker, which is what joining an empty folder with an id
    // would give.
    for (const RecordingFiles::Call &call : files->calls())
        EXPECT_FALSE(call.path.startsWith(QStringLiteral("/") + maker)) << call.path.toStdString();
}

TEST_F(AppBuilderTest, ABuilderWithoutASupportFolderUsesTheUsersOwn)
{
    const QString data = path(QStringLiteral("data"));
    // Points the user's data folder at a folder under the temporary root, so the fallback writes
    // nowhere real.
    const DataHome home(data);
    AppBuilder plain = builder();
    plain.support.clear();
    // No passkey list, so nothing is written into the user's own support folder.
    plain.passkeys.reset();

    const MadeApp app = plain.make(mail(), "icon", apps);
    AppSpec zoomed = app.spec;
    zoomed.zoom = 1.5;
    (void) plain.save(zoomed, app, std::nullopt);
    // With no support folder set, options.json lands under the data home.
    EXPECT_EQ(AppSpec::fromJson(contents(data + u'/' + app.bundleId + QStringLiteral("/options.json"))), zoomed);
    EXPECT_EQ(plain.optionsURL(app.bundleId), data + u'/' + app.bundleId + QStringLiteral("/options.json"));
    for (const QString &location : plain.websiteDataLocations(app.bundleId))
        EXPECT_TRUE(location.startsWith(data + u'/') || location.startsWith(plain.caches + u'/')) << location.toStdString();
    plain.moveToTrash(app, true);
    EXPECT_FALSE(QFileInfo::exists(data + u'/' + app.bundleId));
    // Every recorded path is absolute, so none resolves against the working folder.
    for (const RecordingFiles::Call &call : files->calls())
        EXPECT_TRUE(QDir::isAbsolutePath(call.path)) << call.path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(app.bundleId)) << "nothing under the working folder";
    // Clears any folder named after the bundle id in the working folder, so a failing run leaves
    // nothing there.
    QDir(app.bundleId).removeRecursively();
}

TEST_F(AppBuilderTest, AFailedMoveToTheTrashChangesNothingMore)
{
    const MadeApp app = builder().make(mail(), "icon", apps);
    MadeApp mismatched = app;
    mismatched.bundleId = maker + QStringLiteral(".app.other-a1b2c3");
    files->forget();

    // A bundle id that does not match the bundle refuses with copyFailed before any file call is
    // made.
    EXPECT_EQ(makeErrorOf([&] { builder().moveToTrash(mismatched, true); }), MakeError::copyFailed);
    EXPECT_TRUE(files->calls().isEmpty());

    files->failOn(QStringLiteral("trash"), app.bundle);
    // A failed trash throws the file layer's own error and stops there: the bundle, its row and
    // its options all stay.
    EXPECT_THROW(builder().moveToTrash(app, true), Platform::SystemError);
    EXPECT_TRUE(sealHolds(app.bundle));
    EXPECT_EQ(passkeys().rows().size(), 1) << "the row stays";
    EXPECT_TRUE(optionsOf(app.bundleId).has_value());

    // A failure half way stops there.
    files->clearFailures();
    const QString data = builder().websiteDataLocations(app.bundleId).first();
    writeFile(data + QStringLiteral("/store"), "logins");
    // Now the trash works, but removing the website data fails.
    files->failOn(QStringLiteral("remove"), data);
    EXPECT_THROW(builder().moveToTrash(app, true), Platform::SystemError);
    EXPECT_FALSE(QFileInfo::exists(app.bundle));
    // The support folder with options.json is removed after the website data, so it is still
    // there.
    EXPECT_TRUE(optionsOf(app.bundleId).has_value()) << "the support folder comes after the website data";
}

// The keychain may refuse its key (the user cancelled the question to unlock
// the keyring): the app is built all the same, without a row, and shows it
// lacks one. Saving it again builds it again and, with the key, writes its row.
TEST_F(AppBuilderTest, AnAppBuiltWithoutTheKeyGetsItsRowWhenSavedAgain)
{
    // Made in an earlier run, when the keyring gave its key.
    const MadeApp made = builder().make(mail(), "icon", apps);
    ASSERT_EQ(rowIds(), QStringList{made.bundleId});

    std::atomic<int> asks = 0;
    bool unlocked = false;
    AppBuilder refusing = builder();
    // The key source refuses until the unlocked flag is set, counting each request.
    refusing.passkeys = PasskeyAllowList(std::make_shared<DiskFiles>(false), listFile(), [&] {
        ++asks;
        return unlocked ? std::optional(QByteArray(32, 'k')) : std::nullopt;
    });
    // Each save gets a copy of the builder whose list comes from forNewRequest, so every request
    // may ask for the key anew.
    const auto request = [&refusing] {
        AppBuilder one = refusing;
        one.passkeys = refusing.passkeys->forNewRequest();
        return one;
    };

    // A new icon under the refusal: the row of the earlier seal goes.
    const MadeApp newIcon = request().save(made.spec, made, QByteArray("another icon"));
    EXPECT_TRUE(sealHolds(newIcon.bundle));
    EXPECT_FALSE(passkeys().names(newIcon.bundleId));
    // The builder can tell that this app offers passkeys but has no row.
    EXPECT_TRUE(refusing.lacksPasskeyRow(newIcon));
    EXPECT_EQ(asks, 1) << "one question for the save";

    // A missing row forces a rebuild even though the spec has not changed.
    EXPECT_TRUE(refusing.saveRebuilds(newIcon, newIcon.spec, false));
    unlocked = true;
    signer->signedBundles.clear();
    // The save now gets the key, re-signs the bundle and writes a row with the new cdhash.
    const MadeApp saved = request().save(newIcon.spec, newIcon, std::nullopt);
    EXPECT_EQ(signer->signedBundles.size(), 1) << "signed again";
    const QList<PasskeyAllowList::Row> rows = passkeys().rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].cdhash, Codesign::cdhash(saved.bundle));
    EXPECT_FALSE(refusing.lacksPasskeyRow(saved));
    // With its row in place, an unchanged spec no longer calls for a rebuild.
    EXPECT_FALSE(refusing.saveRebuilds(saved, saved.spec, false)) << "with its row, settings alone are written";
    // One ask per save: the refused one and the granted one.
    EXPECT_EQ(asks, 2);
}
