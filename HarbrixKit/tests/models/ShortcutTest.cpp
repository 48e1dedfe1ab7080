/*
 * Exercises the shortcut model. It covers modifier sets converted to and from Carbon and event
 * flags, key codes turned into shortcuts, display and spoken text, and how a key press is classed
 * while recording. It also covers conflicts among named bindings and the JSON form. Most cases sit
 * in tables run in loops, and each row carries its expected text or a name, so a failure points at
 * its row.
 */
#include "HarbrixKit/models/KeyNames.h"
#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixKit/models/ShortcutConflicts.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace HarbrixKit;
using M = Shortcut::Modifiers;
using R = Shortcut::Recording;

TEST(ShortcutModifiers, ConvertInTableOrderAndIgnoreForeignBits)
{
    // All four modifiers together give 0x1B00, and the empty set gives zero flags and an empty
    // symbol string.
    EXPECT_EQ(M({M::control, M::option, M::shift, M::command}).carbonFlags(), 0x1B00u);
    EXPECT_EQ(M().carbonFlags(), 0u);
    EXPECT_EQ(M().symbols(), QString());
    EXPECT_EQ(M::fromCarbon(0x0900), M({M::option, M::command}));
    // Bits outside the modifier flags are dropped, so a value with only high bits reads as no
    // modifiers.
    EXPECT_EQ(M::fromCarbon(0xFFFF0000), M());

    EXPECT_EQ(M::fromEventFlags(0x10000 | 0x800000), M()); // Caps Lock, Function
    // The order of the list doesn't matter to equality, and symbols always print shift before
    // command.
    const M shiftCommand = M::fromEventFlags(0x20000 | 0x100000);
    EXPECT_EQ(shiftCommand, M({M::command, M::shift}));
    EXPECT_EQ(M({M::command, M::shift}).symbols(), QStringLiteral("⇧⌘"));

    // M(16) is a raw bit outside the named modifiers. It stays in the value, so equality with
    // plain command fails and subtraction can remove it. carbonFlags and symbols skip it.
    const M withForeign = M::command | M(16);
    EXPECT_EQ(withForeign.carbonFlags(), M::command.carbonFlags());
    EXPECT_EQ(withForeign.symbols(), QStringLiteral("⌘"));
    EXPECT_NE(withForeign, M::command);
    EXPECT_TRUE(M::command.isSubset(withForeign));
    EXPECT_EQ(withForeign - M(16), M::command);
}

TEST(Shortcut, FromCarbonRefusesCodesOutOfRange)
{
    // 65535 and −1 are refused while 65534 is accepted, so 65534 is the highest key code
    // fromCarbon takes.
    EXPECT_EQ(Shortcut::fromCarbon(65535, 0), std::nullopt);
    EXPECT_EQ(Shortcut::fromCarbon(-1, 0), std::nullopt);
    EXPECT_EQ(Shortcut::fromCarbon(65534, 0)->keyCode, 65534);
    EXPECT_EQ(Shortcut::fromCarbon(0, 0x0900), (Shortcut{0, M({M::option, M::command})}));
}

TEST(Shortcut, DisplayText)
{
    struct Case { Shortcut shortcut; std::optional<QString> characters; QString text; };
    // The characters given decide the label of an ordinary key: é becomes É, and a for key 12
    // becomes A. Named keys such as Return and F5 keep their names whatever characters arrive.
    // Without characters, key 0 reads A and key 12 reads Q, and the unknown code 200 falls back to
    // #200.
    const Case cases[] = {
        {{49, M::control | M::command}, std::nullopt, QStringLiteral("⌃⌘Space")},
        {{36, M::command}, QStringLiteral("\r"), QStringLiteral("⌘↩")},
        {{96, M()}, QStringLiteral("x"), QStringLiteral("F5")},
        {{0, M()}, QStringLiteral("é"), QStringLiteral("É")},
        {{0, M()}, std::nullopt, QStringLiteral("A")},
        {{12, M()}, QStringLiteral("a"), QStringLiteral("A")},
        {{12, M()}, std::nullopt, QStringLiteral("Q")},
        {{200, M()}, std::nullopt, QStringLiteral("#200")},
        {{42, M::option}, std::nullopt, QStringLiteral("⌥\\")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.shortcut.displayText(c.characters), c.text) << qPrintable(c.text);
    // functionKeyName answers only for function keys: 90 gives F20, while 49, which displays as
    // Space, gives nullopt.
    EXPECT_EQ(KeyNames::functionKeyName(90), QStringLiteral("F20"));
    EXPECT_EQ(KeyNames::functionKeyName(49), std::nullopt);
}

TEST(Shortcut, SpokenText)
{
    // Spoken text joins the modifier names and the key name with hyphens, with option before
    // command.
    EXPECT_EQ((Shortcut{123, M::option | M::command}).spokenText(), QStringLiteral("Option-Command-Left Arrow"));
    EXPECT_EQ((Shortcut{96, M()}).spokenText(), QStringLiteral("F5"));
    EXPECT_EQ((Shortcut{0, M::control}).spokenText(), QStringLiteral("Control-A"));
    EXPECT_EQ((Shortcut{49, M()}).spokenText(), QStringLiteral("Space"));
}

TEST(Shortcut, RecordingAKeyPress)
{
    struct Case { quint16 key; M modifiers; bool allowAny; R expected; const char *name; };
    // A modifier key alone keeps waiting, escape alone cancels, and delete or forward delete alone
    // clears. An ordinary key with shift only needs another modifier unless any key is allowed.
    // F12 alone, and keys with control, are set as pressed, shift included.
    const Case cases[] = {
        {56, M(), false, {R::Kind::waiting, {}}, "shift key alone"},
        {53, M(), true, {R::Kind::cancel, {}}, "escape alone"},
        {53, M::shift, false, {R::Kind::needsModifier, {}}, "shift escape"},
        {53, M::shift, true, R::set({53, M::shift}), "shift escape, any key"},
        {51, M(), false, {R::Kind::clear, {}}, "delete alone"},
        {117, M(), true, {R::Kind::clear, {}}, "forward delete alone"},
        {51, M::command, false, R::set({51, M::command}), "command delete"},
        {0, M::shift, false, {R::Kind::needsModifier, {}}, "shift A"},
        {0, M(), true, R::set({0, M()}), "A with any key"},
        {111, M(), false, R::set({111, M()}), "F12 alone"},
        {0, M::shift | M::control, false, R::set({0, M::shift | M::control}), "control shift A keeps shift"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R::from(c.key, c.modifiers, c.allowAny), c.expected) << c.name;

    // isAllowed follows the same rule: shift alone is enough for key 122 but not for key 0, while
    // control alone is enough for key 0.
    EXPECT_TRUE((Shortcut{122, M::shift}).isAllowed());
    EXPECT_FALSE((Shortcut{0, M::shift}).isAllowed());
    EXPECT_TRUE((Shortcut{0, M::control}).isAllowed());
}

TEST(ShortcutConflicts, DuplicatesBeforeSystemClashes)
{
    const Shortcut commandK{40, M::command};
    const Shortcut optionX{7, M::option};
    // commandK is both duplicated and a system shortcut, and its names come back as duplicates.
    // optionX, bound once, is reported as a system clash.
    const QSet<Shortcut> system{optionX, commandK};
    std::map<QString, Shortcut> bindings{{QStringLiteral("b"), commandK},
                                         {QStringLiteral("a"), commandK},
                                         {QStringLiteral("c"), optionX},
                                         {QStringLiteral("d"), Shortcut{1, M::command}}};
    using C = ShortcutConflict<QString>;
    // The result is keyed by binding name, and each duplicate entry lists the other names sharing
    // the shortcut, never the name itself. d clashes with nothing and gets no entry.
    auto found = ShortcutConflicts::find(bindings, system);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(found.at(QStringLiteral("a")), C::sameAs({QStringLiteral("b")}));
    EXPECT_EQ(found.at(QStringLiteral("b")), C::sameAs({QStringLiteral("a")}));
    EXPECT_EQ(found.at(QStringLiteral("c")), C::system());
    EXPECT_FALSE(found.contains(QStringLiteral("d")));

    // With c rebound to commandK and no system shortcuts, three names share it, so b's entry lists
    // both a and c.
    bindings[QStringLiteral("c")] = commandK;
    found = ShortcutConflicts::find(bindings, {});
    EXPECT_EQ(found.at(QStringLiteral("b")), C::sameAs({QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(Shortcut, JsonForm)
{
    const auto read = [](const char *json) {
        return Shortcut::fromJson(QJsonDocument::fromJson(json).object());
    };
    // Unknown keys such as extra are ignored on reading and absent on writing, and modifiers 9
    // reads as control plus command.
    const auto space = read(R"({"keyCode": 49, "modifiers": 9, "extra": true})");
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(*space, (Shortcut{49, M::control | M::command}));
    EXPECT_EQ(QJsonDocument(space->toJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"keyCode":49,"modifiers":9})"));
    // Each of these is refused. They are key code 65536 or −1, a missing modifiers field, a key
    // code given as a string or with a fraction, and modifier numbers that are fractional, huge or
    // negative.
    for (const char *bad : {R"({"keyCode": 65536, "modifiers": 0})", R"({"keyCode": -1, "modifiers": 0})",
                            R"({"keyCode": 49})", R"({"keyCode": "49", "modifiers": 0})",
                            R"({"keyCode": 4.5, "modifiers": 0})", R"({"keyCode": 1e300, "modifiers": 0})",
                            R"({"keyCode": 49, "modifiers": 1e300})", R"({"keyCode": 49, "modifiers": -1e19})",
                            R"({"keyCode": 49, "modifiers": 9223372036854775808})",
                            R"({"keyCode": 49, "modifiers": 0.5})"})
        EXPECT_EQ(read(bad), std::nullopt) << bad;
    // 9007199254740993 is 2^53 + 1, which a double can't hold exactly, yet the raw value read back
    // equals it.
    const auto wide = read(R"({"keyCode": 0, "modifiers": 9007199254740993})");
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->modifiers.rawValue, 9007199254740993) << "whole raw values beyond a double's precision";
}
