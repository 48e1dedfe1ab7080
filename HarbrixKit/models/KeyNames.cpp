/*
 * Turns virtual key codes into display names using two lookup tables, each built once on first
 * use. The special table holds glyphs with spoken names, plus function keys F1–F20 without spoken
 * names. The letter table is used only when no typed characters are given. `name` checks the
 * tables in a fixed order, so a special key's glyph always wins over the typed text.
 */
#include "HarbrixKit/models/KeyNames.h"

#include <QHash>

namespace HarbrixKit::KeyNames {

namespace {

struct Special
{
    QString display;
    std::optional<SpokenName> spoken;
};

const QHash<quint16, Special> &specialKeys()
{
    static const QHash<quint16, Special> table = [] {
        // Every entry made through this helper carries a spoken name; function keys are added
        // later without one, and `functionKeyName` relies on that difference.
        auto s = [](const char16_t *glyph, const char *key, const char *english) {
            return Special{QString::fromUtf16(glyph),
                           SpokenName{QString::fromLatin1(key), QString::fromLatin1(english)}};
        };
        QHash<quint16, Special> t{
            {36, s(u"↩", "key.return", "Return")},
            {48, s(u"⇥", "key.tab", "Tab")},
            {49, s(u"Space", "key.space", "Space")},
            {51, s(u"⌫", "key.delete", "Delete")},
            {53, s(u"⎋", "key.escape", "Escape")},
            {76, s(u"⌤", "key.enter", "Enter")},
            {115, s(u"↖", "key.home", "Home")},
            {116, s(u"⇞", "key.pageUp", "Page Up")},
            {117, s(u"⌦", "key.forwardDelete", "Forward Delete")},
            {119, s(u"↘", "key.end", "End")},
            {121, s(u"⇟", "key.pageDown", "Page Down")},
            {123, s(u"←", "key.left", "Left Arrow")},
            {124, s(u"→", "key.right", "Right Arrow")},
            {125, s(u"↓", "key.down", "Down Arrow")},
            {126, s(u"↑", "key.up", "Up Arrow")},
        };
        static const quint16 functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                               103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
        // The array position sets the number: index 0 becomes "F1" and index 19 becomes "F20". The
        // bound 20 must match the array's length.
        for (int i = 0; i < 20; ++i)
            t.insert(functionKeys[i], Special{QStringLiteral("F%1").arg(i + 1), std::nullopt});
        return t;
    }();
    return table;
}

const QHash<quint16, QString> &letterKeys()
{
    static const QHash<quint16, QString> table = [] {
        static const std::pair<quint16, const char *> rows[] = {
            {0, "A"}, {11, "B"}, {8, "C"}, {2, "D"}, {14, "E"}, {3, "F"}, {5, "G"}, {4, "H"},
            {34, "I"}, {38, "J"}, {40, "K"}, {37, "L"}, {46, "M"}, {45, "N"}, {31, "O"}, {35, "P"},
            {12, "Q"}, {15, "R"}, {1, "S"}, {17, "T"}, {32, "U"}, {9, "V"}, {13, "W"}, {7, "X"},
            {16, "Y"}, {6, "Z"}, {29, "0"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"},
            {22, "6"}, {26, "7"}, {28, "8"}, {25, "9"}, {27, "-"}, {24, "="}, {33, "["}, {30, "]"},
            {42, "\\"}, {41, ";"}, {39, "'"}, {43, ","}, {47, "."}, {44, "/"}, {50, "`"},
        };
        QHash<quint16, QString> t;
        for (const auto &[code, name] : rows)
            t.insert(code, QString::fromLatin1(name));
        return t;
    }();
    return table;
}

} // namespace

QString name(quint16 keyCode, const std::optional<QString> &characters)
{
    const auto special = specialKeys().constFind(keyCode);
    if (special != specialKeys().cend())
        return special->display;
    // Typed characters go before the layout table, so "a" becomes "A" even on a layout whose
    // letters sit on other codes.
    if (characters)
        return characters->toUpper();
    const auto letter = letterKeys().constFind(keyCode);
    if (letter != letterKeys().cend())
        return *letter;
    // A code in neither table with no characters, such as 200, gives "#200".
    return u'#' + QString::number(keyCode);
}

std::optional<QString> functionKeyName(quint16 keyCode)
{
    const auto special = specialKeys().constFind(keyCode);
    // Only function keys have no spoken name, so a code with a glyph, or an unknown code, gives
    // nothing here.
    if (special == specialKeys().cend() || special->spoken)
        return std::nullopt;
    return special->display;
}

bool isModifierKey(quint16 keyCode)
{
    // The range is inclusive: ten codes, 54 through 63.
    return keyCode >= 54 && keyCode <= 63;
}

std::optional<SpokenName> spokenName(quint16 keyCode)
{
    const auto special = specialKeys().constFind(keyCode);
    // Gives nothing for unknown codes, and also for function keys, whose stored spoken name is
    // empty.
    if (special == specialKeys().cend())
        return std::nullopt;
    return special->spoken;
}

} // namespace HarbrixKit::KeyNames
