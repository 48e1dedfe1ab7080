/*
 * Tests the option bindings the edit form uses to read and write a draft's AppSpec: their defaults
 * when there is no draft, and how form values turn into stored numbers and texts. The fixture
 * builds one TarvockModel over a fresh apps folder and a group folder, which holds the claims
 * file. edit lays out one Mail app with a given change and shell, reloads, and begins editing it,
 * so later writes go to that draft only. The last tests check the link claim texts and the claims
 * file the model writes for the whole library.
 */
#include "Tarvock/model/TarvockModel.h"

#include "SiteAppCore/record/ShellConfig.h"

#include "MadeAppsFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Tarvock;
using namespace Tarvock::Testing;
using SiteAppCore::AppSpec;
using SiteAppCore::ClaimStatus;

namespace {

class OptionBindingsTest : public ::testing::Test
{
protected:
    // The group path handed to the model is where the claims file is kept, as the last test
    // checks.
    OptionBindingsTest()
        : model(place.builder(), apps, loopbackLookup(), HarbrixUI::MacCalls{}, place.path(QStringLiteral("group")),
                place.defaults)
    {
    }

    // The shell text is written with the app; it defaults to the shipped shell, and one test
    // passes "5" to lay out an older template.
    void edit(const std::function<void(AppSpec &)> &change, const QString &shell = shippedShell())
    {
        AppSpec spec(QStringLiteral("mail-a1b2c3"), QStringLiteral("Mail"), QStringLiteral("https://mail.example.com"));
        change(spec);
        place.addSpec(apps, spec, shell);
        model.reload();
        // Only one app is laid out, so the first listed app is this one.
        model.beginEditing(model.apps().first());
    }

    // Dereferences without a check, so call it only once claimsFile has a value.
    QString claimsFile() const { return *model.claimsFile(); }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    TarvockModel model;
};

} // namespace

TEST_F(OptionBindingsTest, WithoutADraftTheGettersGiveTheirDefaults)
{
    // With no draft, each getter answers a fixed default instead of failing.
    EXPECT_EQ(model.readShortcut(), std::nullopt);
    EXPECT_EQ(model.readZoomPercent(), 100);
    EXPECT_EQ(model.readAgent(), Agent::safari);
    EXPECT_EQ(model.readWindowSize(), WindowSize::medium);
    EXPECT_EQ(model.readSpecNumber(&AppSpec::width), 0);
    EXPECT_EQ(model.readKeptSites(), QString());
    EXPECT_EQ(model.claimStatus(), std::nullopt);
    EXPECT_FALSE(model.canStartHidden());
    // Writes made with no draft change nothing and emit no draftChanged signal.
    QSignalSpy draft(&model, &TarvockModel::draftChanged);
    model.writeZoomPercent(150);
    model.writeAgent(Agent::chrome);
    EXPECT_EQ(draft.count(), 0);
    EXPECT_FALSE(model.draft().has_value());
}

TEST_F(OptionBindingsTest, SpecBindingWithoutADraftReadsDefaultsAndWritesNothing)
{
    // Bindings made without a draft read the AppSpec defaults; offerPasskeys defaults to unset,
    // not to false.
    EXPECT_FALSE(model.specBinding(&AppSpec::hideTitleBar).value());
    EXPECT_EQ(model.specBinding(&AppSpec::livesIn).value(), AppSpec::Home::dock);
    EXPECT_FALSE(model.specBinding(&AppSpec::blockAds).value());
    EXPECT_EQ(model.specBinding(&AppSpec::offerPasskeys).value(), std::nullopt);
    EXPECT_EQ(model.specBinding(&AppSpec::css).value(), QString());
    QSignalSpy draft(&model, &TarvockModel::draftChanged);
    // A set on such a binding is dropped silently.
    model.specBinding(&AppSpec::hideTitleBar).set(true);
    model.specBinding(&AppSpec::livesIn).set(AppSpec::Home::menuBar);
    EXPECT_EQ(draft.count(), 0);
    EXPECT_FALSE(model.draft().has_value());
    EXPECT_FALSE(model.specBinding(&AppSpec::hideTitleBar).value());
}

TEST_F(OptionBindingsTest, SpecBindingEditsTheDraftOnly)
{
    edit([](AppSpec &spec) { spec.blockAds = true; spec.css = QStringLiteral("body {}"); });
    EXPECT_TRUE(model.specBinding(&AppSpec::blockAds).value()) << "the draft's value, not the default";
    EXPECT_EQ(model.specBinding(&AppSpec::css).value(), QStringLiteral("body {}"));

    QSignalSpy draft(&model, &TarvockModel::draftChanged);
    // A binding reads through the model, so after set its value shows the draft's new value.
    const SpecBinding<AppSpec::Home> livesIn = model.specBinding(&AppSpec::livesIn);
    livesIn.set(AppSpec::Home::menuBar);
    EXPECT_EQ(draft.count(), 1) << "one change of the draft";
    EXPECT_EQ(model.draft()->spec.livesIn, AppSpec::Home::menuBar);
    EXPECT_EQ(livesIn.value(), AppSpec::Home::menuBar);
    // Setting the value the draft already holds emits nothing.
    livesIn.set(AppSpec::Home::menuBar);
    EXPECT_EQ(draft.count(), 1) << "an equal value is kept silently";
    model.specBinding(&AppSpec::offerPasskeys).set(false);
    EXPECT_EQ(model.draft()->spec.offerPasskeys, std::optional<bool>(false));

    // editing still holds the app as it was made, so the draft's changes reach it only through a
    // save.
    EXPECT_EQ(model.editing()->spec.livesIn, AppSpec::Home::dock) << "the made app changes only when saved";
    model.reload();
    EXPECT_EQ(model.apps().first().spec.livesIn, AppSpec::Home::dock);
}

TEST_F(OptionBindingsTest, ZoomAndNumbers)
{
    edit([](AppSpec &) {});
    // The expected percent is zoom times 100, rounded to the nearest whole number with halves
    // going up: 1.125 gives 112.5 and so 113, 0.994 gives 99.4 and so 99, and 0.125 gives 12.5 and
    // so 13.
    const struct
    {
        double zoom;
        int percent;
    } zooms[] = {{1.125, 113}, {0.5, 50}, {1.0, 100}, {0.994, 99}, {0.125, 13}};
    for (const auto &z : zooms) {
        model.modifyDraft([&](TarvockModel::Draft &d) { d.spec.zoom = z.zoom; });
        EXPECT_EQ(model.readZoomPercent(), z.percent) << z.zoom;
    }
    model.writeZoomPercent(200);
    EXPECT_EQ(model.draft()->spec.zoom, 2.0);
    // The percent is divided by 100, so 110 becomes 1.1 only up to floating-point error, hence the
    // double comparison.
    model.writeZoomPercent(110);
    EXPECT_DOUBLE_EQ(model.draft()->spec.zoom, 1.1);

    // readSpecNumber drops the fraction toward zero: 1279.9 reads as 1279, and -3.7 reads as -3,
    // not -4.
    model.modifyDraft([](TarvockModel::Draft &d) { d.spec.width = 1279.9; d.spec.height = -3.7; });
    EXPECT_EQ(model.readSpecNumber(&AppSpec::width), 1279);
    EXPECT_EQ(model.readSpecNumber(&AppSpec::height), -3) << "toward zero";
    model.writeSpecNumber(&AppSpec::height, 777);
    EXPECT_EQ(model.draft()->spec.height, 777.0);
}

TEST_F(OptionBindingsTest, WindowSizes)
{
    edit([](AppSpec &) {});
    // The presets are 1000 by 700, 1200 by 800 and 1440 by 900. Any other pair reads as custom,
    // even one a point off or with its sides swapped.
    const struct
    {
        double width;
        double height;
        WindowSize shown;
    } sizes[] = {{1000, 700, WindowSize::small}, {1200, 800, WindowSize::medium}, {1440, 900, WindowSize::large},
                 {1200, 801, WindowSize::custom}, {700, 1000, WindowSize::custom}};
    for (const auto &s : sizes) {
        model.modifyDraft([&](TarvockModel::Draft &d) { d.spec.width = s.width; d.spec.height = s.height; });
        EXPECT_EQ(model.readWindowSize(), s.shown) << s.width << " x " << s.height;
    }
    model.writeWindowSize(WindowSize::large);
    EXPECT_EQ(model.draft()->spec.width, 1440);
    EXPECT_EQ(model.draft()->spec.height, 900);
    // Choosing custom leaves width and height as they are and is remembered; otherwise 1440 by 900
    // would read as large.
    model.writeWindowSize(WindowSize::custom);
    EXPECT_EQ(model.draft()->spec.width, 1440) << "custom keeps the size";
    EXPECT_EQ(model.readWindowSize(), WindowSize::custom) << "and stays custom on a preset's numbers";
}

TEST_F(OptionBindingsTest, AgentsAndShortcuts)
{
    edit([](AppSpec &) {});
    // chrome writes the shell's Chrome agent text, custom keeps whatever text is there so it can
    // be edited, and safari writes an empty string.
    model.writeAgent(Agent::chrome);
    EXPECT_EQ(model.draft()->spec.userAgent, SiteAppCore::ShellConfig::chromeAgent());
    EXPECT_EQ(model.readAgent(), Agent::chrome);
    model.writeAgent(Agent::custom);
    EXPECT_EQ(model.draft()->spec.userAgent, SiteAppCore::ShellConfig::chromeAgent()) << "kept for editing";
    EXPECT_EQ(model.readAgent(), Agent::custom);
    model.writeAgent(Agent::safari);
    EXPECT_EQ(model.draft()->spec.userAgent, QString());
    model.writeAgent(Agent::iPhone);
    EXPECT_EQ(model.readAgent(), Agent::iPhone);
    // Agent text that matches no preset, here the Chrome text with one extra character, reads as
    // custom.
    model.modifyDraft([](TarvockModel::Draft &d) { d.spec.userAgent = SiteAppCore::ShellConfig::chromeAgent() + u'x'; });
    EXPECT_EQ(model.readAgent(), Agent::custom);

    using Modifiers = HarbrixKit::Shortcut::Modifiers;
    // The shortcut is stored as a key code plus carbon modifier bits. The test expects command and
    // shift to become 0x100 and 0x200 or-ed together, and reading gives back an equal Shortcut.
    model.writeShortcut(HarbrixKit::Shortcut{0x2D, Modifiers{Modifiers::command, Modifiers::shift}});
    ASSERT_TRUE(model.draft()->spec.shortcut.has_value());
    EXPECT_EQ(model.draft()->spec.shortcut->keyCode, 0x2D);
    EXPECT_EQ(model.draft()->spec.shortcut->carbonModifiers, 0x100u | 0x200u);
    EXPECT_EQ(model.readShortcut(), (HarbrixKit::Shortcut{0x2D, Modifiers{Modifiers::command, Modifiers::shift}}));
    // Writing nullopt removes the shortcut.
    model.writeShortcut(std::nullopt);
    EXPECT_FALSE(model.draft()->spec.shortcut.has_value());
}

TEST_F(OptionBindingsTest, KeptSitesKeepTheTypedText)
{
    edit([](AppSpec &spec) { spec.keptSites = {QStringLiteral("a.example"), QStringLiteral("b.example")}; });
    // A stored list is shown joined with a comma and a space.
    EXPECT_EQ(model.readKeptSites(), QStringLiteral("a.example, b.example"));

    const QString typed = QStringLiteral("login.example,  sso.example\nid.example ");
    // Once written, the field reads back the exact typed text, while the spec holds the list split
    // at commas and whitespace, with empty pieces dropped.
    model.writeKeptSites(typed);
    EXPECT_EQ(model.readKeptSites(), typed);
    EXPECT_EQ(model.draft()->spec.keptSites,
              (QStringList{QStringLiteral("login.example"), QStringLiteral("sso.example"), QStringLiteral("id.example")}));
    // Text made only of separators gives an empty list.
    model.writeKeptSites(QStringLiteral(" , ,\t"));
    EXPECT_TRUE(model.draft()->spec.keptSites.isEmpty());
    EXPECT_EQ(TarvockModel::parseHostList(QStringLiteral("A.example,a.example")),
              (QStringList{QStringLiteral("A.example"), QStringLiteral("a.example")}))
        << "no case folding, no de-duplication";
}

TEST_F(OptionBindingsTest, StartHiddenAndDownloads)
{
    edit([](AppSpec &spec) { spec.downloadsFolder = QStringLiteral("/home/someone/Saved Files"); });
    // Starting hidden is offered only for an app that lives in the menu bar, not for one in the
    // Dock.
    EXPECT_FALSE(model.canStartHidden());
    model.modifyDraft([](TarvockModel::Draft &d) { d.spec.livesIn = AppSpec::Home::menuBar; });
    EXPECT_TRUE(model.canStartHidden());
    // The name shown is the last part of the folder's path.
    EXPECT_EQ(model.downloadsFolderName(), QStringLiteral("Saved Files"));
}

TEST_F(OptionBindingsTest, ClaimStatusTexts)
{
    edit([](AppSpec &spec) { spec.address = QStringLiteral("https://www.Mail.example.com/inbox"); }, QStringLiteral("5"));
    EXPECT_EQ(model.claimTitle(), QStringLiteral("Open mail.example.com links here"));
    const std::optional<ClaimStatus> status = model.claimStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, ClaimStatus::Kind::updateAppFirst) << "a template below version 6";
    model.duplicate(model.apps().first());
    // A duplicate is a new draft on the shipped template, so it no longer asks for the app to be
    // updated first.
    EXPECT_EQ(model.claimStatus()->kind, ClaimStatus::Kind::needsVeerwin) << "a new app takes the shipped template";

    EXPECT_EQ(model.claimNote(ClaimStatus{ClaimStatus::Kind::ready, {}}),
              QStringLiteral("A link to mail.example.com in any app opens here. Veerwin sends it."));
    EXPECT_EQ(model.claimNote(ClaimStatus::heldBy(QStringLiteral("Post"))),
              QStringLiteral("Post already opens these links. Turn it off there first."));
    EXPECT_EQ(model.claimNote(ClaimStatus{ClaimStatus::Kind::nothingToClaim, {}}), std::nullopt);
    // claimAction gives a pair whose second member is the URL to open; only the URL is checked.
    const auto open = model.claimAction(ClaimStatus{ClaimStatus::Kind::notDefault, {}});
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->second, QUrl(QStringLiteral("veerwin://settings")));
    EXPECT_EQ(model.claimAction(ClaimStatus{ClaimStatus::Kind::needsVeerwin, {}}), std::nullopt)
        << "no site address in this build";
    EXPECT_EQ(TarvockModel::veerwinBundleID(), QStringLiteral("com.quelmerid.harbrix.veerwin"));
}

TEST_F(OptionBindingsTest, TheClaimsFileFollowsTheLibrary)
{
    // The file's path is known before anything has been claimed.
    ASSERT_TRUE(model.claimsFile().has_value());
    EXPECT_TRUE(claimsFile().endsWith(QStringLiteral("/group/LinkClaims/com.quelmerid.harbrix.tarvock.json")));

    AppSpec first(QStringLiteral("first-a1b2c3"), QStringLiteral("Alpha"), QStringLiteral("https://mail.example.com"));
    first.claimLinks = true;
    AppSpec second(QStringLiteral("second-a1b2c3"), QStringLiteral("Beta"), QStringLiteral("https://mail.example.com/b"));
    second.claimLinks = true;
    // Beta is laid out before Alpha, and both claim the same host, so Alpha winning shows that
    // library order is not the order in which bundles were written.
    place.addSpec(apps, second);
    place.addSpec(apps, first);
    model.reload();

    const std::optional<QByteArray> written = Platform::FileTree::read(claimsFile());
    ASSERT_TRUE(written.has_value());
    // The file is a JSON object with a claims array; each claim's app value joins maker, ".app."
    // and the spec's id.
    const QJsonArray claims = QJsonDocument::fromJson(*written).object().value(QStringLiteral("claims")).toArray();
    ASSERT_EQ(claims.size(), 1) << "one host, claimed once";
    EXPECT_EQ(claims.first().toObject().value(QStringLiteral("app")).toString(),
              maker + QStringLiteral(".app.first-a1b2c3"))
        << "the first app in library order keeps it";

    // An unchanged library leaves the file alone.
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    {
        // Backdating the modification time by an hour lets the test see whether the next reload
        // rewrote the file.
        QFile file(claimsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    model.reload();
    EXPECT_EQ(QFileInfo(claimsFile()).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());

    // Nothing left to claim removes it.
    QDir(apps + QStringLiteral("/Alpha.app")).removeRecursively();
    QDir(apps + QStringLiteral("/Beta.app")).removeRecursively();
    // Quiet claims no links, so after this reload no app claims any host.
    place.addApp(apps, QStringLiteral("Quiet"), QStringLiteral("quiet-a1b2c3"));
    model.reload();
    EXPECT_FALSE(QFileInfo::exists(claimsFile()));
}
