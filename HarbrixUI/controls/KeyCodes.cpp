/*
 * Translates Qt key codes and modifier flags into the form the kit's shortcuts store. Two static
 * tables, each built on first use, map Qt keys to virtual key codes: a main table, and a keypad
 * table that is consulted first when the keypad flag is set. Several Qt keys share one code
 * because they are typed on the same physical key, and a key found in neither table yields no
 * code.
 */
#include "HarbrixUI/controls/KeyCodes.h"

#include <QHash>

namespace HarbrixUI::KeyCodes {

namespace {

// The table is built once inside a lambda so that the function keys can be appended in a loop
// after the literal entries; later calls return the same table.
const QHash<int, quint16> &keys()
{
    static const QHash<int, quint16> table = [] {
        QHash<int, quint16> t{
            {Qt::Key_A, 0}, {Qt::Key_B, 11}, {Qt::Key_C, 8}, {Qt::Key_D, 2}, {Qt::Key_E, 14},
            {Qt::Key_F, 3}, {Qt::Key_G, 5}, {Qt::Key_H, 4}, {Qt::Key_I, 34}, {Qt::Key_J, 38},
            {Qt::Key_K, 40}, {Qt::Key_L, 37}, {Qt::Key_M, 46}, {Qt::Key_N, 45}, {Qt::Key_O, 31},
            {Qt::Key_P, 35}, {Qt::Key_Q, 12}, {Qt::Key_R, 15}, {Qt::Key_S, 1}, {Qt::Key_T, 17},
            {Qt::Key_U, 32}, {Qt::Key_V, 9}, {Qt::Key_W, 13}, {Qt::Key_X, 7}, {Qt::Key_Y, 16},
            {Qt::Key_Z, 6},
            {Qt::Key_0, 29}, {Qt::Key_1, 18}, {Qt::Key_2, 19}, {Qt::Key_3, 20}, {Qt::Key_4, 21},
            {Qt::Key_5, 23}, {Qt::Key_6, 22}, {Qt::Key_7, 26}, {Qt::Key_8, 28}, {Qt::Key_9, 25},
            // Shifted digits and punctuation name the key they are typed on.
            {Qt::Key_ParenRight, 29}, {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20},
            {Qt::Key_Dollar, 21}, {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},
            {Qt::Key_Asterisk, 28}, {Qt::Key_ParenLeft, 25},
            {Qt::Key_Minus, 27}, {Qt::Key_Underscore, 27}, {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24},
            {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33}, {Qt::Key_BracketRight, 30},
            {Qt::Key_BraceRight, 30}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42}, {Qt::Key_Semicolon, 41},
            {Qt::Key_Colon, 41}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39}, {Qt::Key_Comma, 43},
            {Qt::Key_Less, 43}, {Qt::Key_Period, 47}, {Qt::Key_Greater, 47}, {Qt::Key_Slash, 44},
            {Qt::Key_Question, 44}, {Qt::Key_QuoteLeft, 50}, {Qt::Key_AsciiTilde, 50},
            {Qt::Key_Return, 36}, {Qt::Key_Enter, 76}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48},
            {Qt::Key_Space, 49}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Insert, 114},
            {Qt::Key_Help, 114}, {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_Delete, 117},
            {Qt::Key_End, 119}, {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123}, {Qt::Key_Right, 124},
            {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
            {Qt::Key_Meta, 55}, {Qt::Key_Super_L, 55}, {Qt::Key_Super_R, 54}, {Qt::Key_Shift, 56},
            {Qt::Key_CapsLock, 57}, {Qt::Key_Alt, 58}, {Qt::Key_Control, 59}, {Qt::Key_AltGr, 61},
        };
        // Codes for F1 through F20, in order; the loop adds them as Key_F1 + i, relying on Qt
        // numbering its function keys consecutively.
        static const quint16 functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                               103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
        for (int i = 0; i < 20; ++i)
            t.insert(Qt::Key_F1 + i, functionKeys[i]);
        return t;
    }();
    return table;
}

// Holds only keys that exist on the keypad. Key_Enter has the same code here as in keys(), so it
// maps alike with or without the keypad flag.
const QHash<int, quint16> &keypadKeys()
{
    static const QHash<int, quint16> table{
        {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85}, {Qt::Key_4, 86},
        {Qt::Key_5, 87}, {Qt::Key_6, 88}, {Qt::Key_7, 89}, {Qt::Key_8, 91}, {Qt::Key_9, 92},
        {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Minus, 78},
        {Qt::Key_Slash, 75}, {Qt::Key_Equal, 81}, {Qt::Key_Enter, 76},
    };
    return table;
}

} // namespace

std::optional<quint16> virtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // A key with the keypad flag that is missing from this table, such as Key_Left, falls through
    // to the main table's code.
    if (modifiers & Qt::KeypadModifier) {
        if (const auto it = keypadKeys().constFind(qtKey); it != keypadKeys().cend())
            return *it;
    }
    if (const auto it = keys().constFind(qtKey); it != keys().cend())
        return *it;
    return std::nullopt;
}

// Only these four Qt flags are mapped: Alt becomes option and Meta becomes command. Any other
// flag, the keypad flag included, is dropped, and the set is empty when none of the four is held.
HarbrixKit::Shortcut::Modifiers modifiers(Qt::KeyboardModifiers modifiers)
{
    using M = HarbrixKit::Shortcut::Modifiers;
    M held;
    if (modifiers & Qt::ControlModifier)
        held.insert(M::control);
    if (modifiers & Qt::AltModifier)
        held.insert(M::option);
    if (modifiers & Qt::ShiftModifier)
        held.insert(M::shift);
    if (modifiers & Qt::MetaModifier)
        held.insert(M::command);
    return held;
}

} // namespace HarbrixUI::KeyCodes
