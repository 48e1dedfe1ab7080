/*
 * Tests the user-facing text layer. fillFormat fills %@ and %lld placeholders, StringsTable picks
 * a language table from a bundle's .lproj folders, and Copy builds each phrase from a keyed format
 * in the current table or else from its English default. Translated swaps in a table for one
 * scope, while other tests clear the table to see the defaults. List joining follows the
 * Formatting locale, not QLocale's default.
 */
#include "HarbrixKit/config/KitResources.h"
#include "HarbrixKit/config/Product.h"
#include "HarbrixKit/config/StringsTable.h"
#include "HarbrixKit/models/Permission.h"
#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixKit/models/TickState.h"
#include "HarbrixKit/text/Copy.h"
#include "HarbrixKit/text/Formatting.h"

#include "Platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HarbrixKit;

namespace {

// Its first field is the name shown in phrases such as the support subject, and its second is the
// name used by otherApps and getAllInBox.
const Product clip{QStringLiteral("Clip"), QStringLiteral("Brimcask"), 6};

// Puts a strings table in place of the kit bundle's for one test.
class Translated
{
public:
    // Installs the table on construction and clears it in the destructor, so the table lasts
    // exactly as long as the object, even when an assertion ends the test early.
    explicit Translated(QHash<QString, QString> formats) { StringsTable::setCurrentForTests(StringsTable(std::move(formats))); }
    ~Translated() { StringsTable::setCurrentForTests(std::nullopt); }
};

void writeTable(const QString &bundle, const QString &language, const QByteArray &json)
{
    // Each language gets a <language>.lproj folder holding Localizable.json, the layout
    // StringsTable::load reads.
    const QString folder = bundle + u'/' + language + QStringLiteral(".lproj");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/Localizable.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
}

} // namespace

TEST(FillFormat, PlaceholdersInOrder)
{
    struct Case { const char *format; QList<TextArgument> arguments; const char *expected; };
    // Placeholders are filled left to right, and %% gives a literal percent. Inserted text is not
    // scanned again, so 42%@ stays as it is. A placeholder with no argument left stays as written,
    // other specifiers such as %d are left alone, and a trailing lone % is kept.
    const QList<Case> cases = {
        {"Step %lld of %lld", {qint64(2), qint64(5)}, "Step 2 of 5"},
        {"%@, %@", {QStringLiteral("a"), QStringLiteral("b")}, "a, b"},
        {"100%% sure, %@", {QStringLiteral("x")}, "100% sure, x"},
        {"%@ done", {QStringLiteral("42%@")}, "42%@ done"},
        {"%@ and %@", {QStringLiteral("one")}, "one and %@"},
        {"%d stays, %@", {QStringLiteral("x")}, "%d stays, x"},
        {"ends in %", {}, "ends in %"},
        {"%lld", {qint64(-9000000000)}, "-9000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fillFormat(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected)) << c.format;
}

TEST(StringsTable, LoadsTheBestLanguageOfABundle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kit.bundle"));
    // The j delimiter is needed because the text contains )" after BR, which would end a plain raw
    // string.
    writeTable(path, QStringLiteral("pt_BR"), R"j({"switch.on": "Ligado (BR)"})j");
    writeTable(path, QStringLiteral("pt"), R"({"switch.on": "Ligado", "n": 5})");
    // German's file isn't JSON, so de_DE falls through to English instead of failing.
    writeTable(path, QStringLiteral("de"), "not json");
    writeTable(path, QStringLiteral("en"), R"({"switch.on": "Switched on"})");
    const auto bundle = Platform::Bundle::open(path);
    ASSERT_TRUE(bundle.has_value());

    struct Case { const char *locale; std::optional<QString> expected; };
    // pt_PT has no folder of its own and takes pt, while fr_FR, with no French table, takes en.
    const QList<Case> cases = {
        {"pt_BR", QStringLiteral("Ligado (BR)")},
        {"pt_PT", QStringLiteral("Ligado")},
        {"de_DE", QStringLiteral("Switched on")},
        {"fr_FR", QStringLiteral("Switched on")},
    };
    for (const Case &c : cases) {
        const StringsTable table = StringsTable::load(*bundle, QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(table.format(QStringLiteral("switch.on")), c.expected) << c.locale;
    }
    // The value 5 in the pt table is not text and is dropped, so looking up n gives nullopt.
    EXPECT_EQ(StringsTable::load(*bundle, QLocale(QStringLiteral("pt_PT"))).format(QStringLiteral("n")), std::nullopt)
        << "values that are not text are left out";

    // With the English folder gone, fr_FR finds no table and every key is missing.
    QDir(path + QStringLiteral("/en.lproj")).removeRecursively();
    EXPECT_EQ(StringsTable::load(*bundle, QLocale(QStringLiteral("fr_FR"))).format(QStringLiteral("switch.on")),
              std::nullopt);
}

TEST(Copy, EnglishDefaultsWithoutATable)
{
    // With no table, every Copy function uses its English default.
    StringsTable::setCurrentForTests(std::nullopt);
    // Its short name is the pane name Camera. The next but one case shows that with no pane path
    // the identifier camera is used instead.
    const Permission camera{QStringLiteral("camera"), {QStringLiteral("System Settings"), QStringLiteral("Camera")}};
    struct Case { const char *name; QString actual; QString expected; };
    // joined uses a serial comma for three names, and for two, the name alone for one and the
    // empty string for none. shown drops the "of 7" once all seven are shown.
    const QList<Case> cases = {
        {"step", Copy::stepOf(2, 5), "Step 2 of 5"},
        {"switch", Copy::switchOn() + Copy::switchOff(), "OnOff"},
        {"tick count", Copy::Ticks::count(3, 10), "3 of 10 ticked"},
        {"tick count with size", Copy::Ticks::count(3, 10, QStringLiteral("12 MB")), "3 of 10 ticked, 12 MB"},
        {"tick states", Copy::Ticks::state(TickState::on) + u'|' + Copy::Ticks::state(TickState::off) + u'|'
                            + Copy::Ticks::state(TickState::mixed),
         "Ticked|Not ticked|Some ticked"},
        {"all shown", Copy::Find::shown(7, 7), "7 shown"},
        {"some shown", Copy::Find::shown(3, 7), "3 of 7 shown"},
        {"paused", Copy::MenuBar::status(QStringLiteral("Clip"), true), "Clip, paused"},
        {"attention", Copy::MenuBar::status(QStringLiteral("Clip"), false), "Clip, needs attention"},
        {"three names", Copy::Tools::joined({"Crop", "Rotate", "Flip"}), "Crop, Rotate, and Flip"},
        {"two names", Copy::Tools::joined({"Crop", "Rotate"}), "Crop and Rotate"},
        {"one name", Copy::Tools::joined({"Crop"}), "Crop"},
        {"no names", Copy::Tools::joined({}), ""},
        {"same as", Copy::Shortcuts::sameAs({"Clip", "Veerwin"}), "Also set for Clip and Veerwin."},
        {"return key", Copy::Keys::name(36).value_or(QString()), "Return"},
        {"settings menu", Copy::Menus::settings(), QString::fromUtf16(u"Settings\u2026")},
        {"quit", Copy::Menus::quit(QStringLiteral("Clip")), "Quit Clip"},
        {"help for", Copy::Menus::helpFor(QStringLiteral("Clip")), "Clip Help"},
        {"mail subject", Copy::Diagnostics::mailSubject("Clip", "1.2", "40"), "Clip report 1.2 (40)"},
        {"support subject", Copy::Settings::supportSubject(clip), "Clip support"},
        {"other apps", Copy::Settings::otherApps(clip), "Other apps in Brimcask"},
        {"get all", Copy::Settings::getAllInBox(clip), "Get them all in Brimcask"},
        {"site link", Copy::Settings::siteLink(clip), "Clip on the web"},
        {"busy", Copy::Flow::busy(42), "42% done"},
        {"skipped", Copy::Flow::skipped(3), "Skipped: 3"},
        {"go to", Copy::Permission::goTo(Permission::accessibilityFor(26)),
         "Go to System Settings > Privacy & Security > Accessibility."},
        {"stuck",
         Copy::Permission::stuck(clip),
         QString::fromUtf16(u"Switched on, but Clip doesn't see it? Click Clip in the list, click \u2212 under it, "
                            u"then press Open System Settings again.")},
        {"stuck add again",
         Copy::Permission::stuckAddAgain(clip),
         QString::fromUtf16(u"Switched on, but Clip doesn't see it? Click Clip in the list, click \u2212 under it, "
                            u"then click + and choose Clip again.")},
        {"again title", Copy::Permission::againTitle(Permission::screenRecording()), "Allow Screen Recording again"},
        {"again detail", Copy::Permission::againDetail(clip, Permission::fullDiskAccess()),
         "Clip had Full Disk Access before, and it's off now. macOS can turn it off after an update or a change in "
         "System Settings."},
        {"short name of another permission", Copy::Permission::shortName(camera), "Camera"},
        {"short name with no pane", Copy::Permission::shortName({QStringLiteral("camera"), {}}), "camera"},
        {"short name of accessibility", Copy::Permission::shortName(Permission::accessibilityFor(27)), "Accessibility"},
        {"footer", Copy::Diagnostics::footer(QStringLiteral("Clip")),
         "Log since Clip last opened, newest last, up to 200 lines. The computer's name is left out."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // Key 0 has no name here, even though Keys::name(36) gives Return.
    EXPECT_EQ(Copy::Keys::name(0), std::nullopt);
    EXPECT_EQ(Copy::Keys::name(122), std::nullopt) << "function keys have no spoken name";
}

TEST(Copy, ATranslationReplacesTheWholeFormat)
{
    // Each translated format replaces the whole English phrase, placeholders included. shortName
    // for the camera ignores the permission.short.camera entry.
    const Translated table({{"settings.version", "Versão %@!"},
                            {"tick.countSize", "%@ (%@)"},
                            {"tick.count", "%lld/%lld"},
                            {"key.return", "Eingabe"},
                            {"permission.short.screenRecording", "Bildschirm"},
                            {"permission.short.camera", "never looked up"}});
    EXPECT_EQ(Copy::Settings::version(QStringLiteral("1.2")), QStringLiteral("Versão 1.2!"));
    EXPECT_EQ(Copy::Ticks::count(3, 10, QStringLiteral("12 MB")), QStringLiteral("3/10 (12 MB)"));
    EXPECT_EQ(Copy::Keys::name(36), QStringLiteral("Eingabe"));
    // The translated short name is put into againTitle's own English frame, because no title key
    // is in this table.
    EXPECT_EQ(Copy::Permission::againTitle(Permission::screenRecording()), QStringLiteral("Allow Bildschirm again"));
    EXPECT_EQ(Copy::Permission::shortName(Permission::camera()), QStringLiteral("Camera"));
    EXPECT_EQ(Copy::Settings::supportSubject(clip), QStringLiteral("Clip support")) << "plain texts stay English";
    EXPECT_EQ(Copy::Diagnostics::mailSubject("Clip", "1", "2"), QStringLiteral("Clip report 1 (2)"));
    EXPECT_EQ(Copy::switchOn(), QStringLiteral("On")) << "keys missing from the table keep their default";
}

TEST(Copy, SpokenShortcutsUseTheCatalogue)
{
    // Only option and the left arrow are translated, and Command, absent from the table, keeps its
    // English name.
    const Translated table({{"key.option", "Wahl"}, {"key.left", "Links"}});
    EXPECT_EQ((Shortcut{123, Shortcut::Modifiers::option | Shortcut::Modifiers::command}).spokenText(),
              QStringLiteral("Wahl-Command-Links"));
}

TEST(Copy, ListsFollowTheFormattingLocaleNotTheUsers)
{
    const QLocale saved;
    // A German QLocale default leaves the list in English, since joined reads Formatting's locale.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Copy::Tools::joined({"A", "B", "C"}), QStringLiteral("A, B, and C"));
    QLocale::setDefault(saved);

    // The C locale has no list patterns of its own: English stands in.
    Formatting::setLocale(QLocale::c());
    EXPECT_EQ(Copy::Tools::joined({"A", "B"}), QStringLiteral("A and B"));
    EXPECT_EQ(Copy::Tools::joined({"A", "B", "C"}), QStringLiteral("A, B, and C"));
    // Puts Formatting back to en_US for the tests that follow.
    Formatting::setLocale(QLocale(QStringLiteral("en_US")));
}

TEST(Copy, ReadsTheKitResourceBundle)
{
    // Copy reads the very bundle object kitResources returns, compared by address.
    EXPECT_EQ(&Copy::bundle(), &kitResources());
    // A key found in no table yields the fallback passed in.
    EXPECT_EQ(Copy::text(QStringLiteral("no.such.key"), QStringLiteral("Fallback")), QStringLiteral("Fallback"));
}
