/*
 * Models a key plus modifiers and converts the modifiers between stored raw bits, Carbon masks,
 * event flags, glyphs and spoken words through one ordered table, so every text lists them
 * control, option, shift, command. Recording::from classifies a key press during recording with
 * the same modifier rule that isAllowed applies to a stored shortcut. toJson and fromJson keep the
 * raw bits.
 */
#include "HarbrixKit/models/Shortcut.h"

#include "HarbrixKit/config/StringsTable.h"
#include "HarbrixKit/models/KeyNames.h"

#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace HarbrixKit {

// These raw bits are what toJson stores, so changing them changes what saved shortcuts mean.
const Shortcut::Modifiers Shortcut::Modifiers::control{1};
const Shortcut::Modifiers Shortcut::Modifiers::option{2};
const Shortcut::Modifiers Shortcut::Modifiers::shift{4};
const Shortcut::Modifiers Shortcut::Modifiers::command{8};

namespace {

struct ModifierRow
{
    Shortcut::Modifiers member;
    quint32 carbon;
    quint64 eventFlag;
    QString glyph;
    QString textKey;
    QString english;
};

// Every conversion and text walks this table in this order.
const QList<ModifierRow> &modifierTable()
{
    using M = Shortcut::Modifiers;
    static const QList<ModifierRow> rows{
        {M::control, 0x1000, 0x40000, QStringLiteral("⌃"), QStringLiteral("key.control"), QStringLiteral("Control")},
        {M::option, 0x800, 0x80000, QStringLiteral("⌥"), QStringLiteral("key.option"), QStringLiteral("Option")},
        {M::shift, 0x200, 0x20000, QStringLiteral("⇧"), QStringLiteral("key.shift"), QStringLiteral("Shift")},
        {M::command, 0x100, 0x100000, QStringLiteral("⌘"), QStringLiteral("key.command"), QStringLiteral("Command")},
    };
    return rows;
}

// Shift is left out, so shift with an ordinary key passes only on a function key or with allowAny.
const Shortcut::Modifiers shortcutModifiers = Shortcut::Modifiers::control | Shortcut::Modifiers::option
                                              | Shortcut::Modifiers::command;

QString keyText(const QString &key, const QString &english)
{
    return StringsTable::current().text(key, english);
}

} // namespace

Shortcut::Modifiers::Modifiers(std::initializer_list<Modifiers> members)
{
    for (Modifiers m : members)
        rawValue |= m.rawValue;
}

quint32 Shortcut::Modifiers::carbonFlags() const
{
    quint32 mask = 0;
    for (const ModifierRow &row : modifierTable()) {
        if (contains(row.member))
            mask |= row.carbon;
    }
    return mask;
}

Shortcut::Modifiers Shortcut::Modifiers::fromCarbon(qint64 mask)
{
    Modifiers result;
    for (const ModifierRow &row : modifierTable()) {
        // Mask bits outside the table are dropped: 0x1100 gives control and command.
        if (mask & row.carbon)
            result.insert(row.member);
    }
    return result;
}

Shortcut::Modifiers Shortcut::Modifiers::fromEventFlags(quint64 flags)
{
    Modifiers result;
    for (const ModifierRow &row : modifierTable()) {
        if (flags & row.eventFlag)
            result.insert(row.member);
    }
    return result;
}

QString Shortcut::Modifiers::symbols() const
{
    QString text;
    for (const ModifierRow &row : modifierTable()) {
        if (contains(row.member))
            text += row.glyph;
    }
    return text;
}

std::optional<Shortcut> Shortcut::fromCarbon(qint64 keyCode, qint64 mask)
{
    // Codes outside 0 to 0xFFFE give no shortcut; unknown mask bits are dropped.
    if (keyCode < 0 || keyCode > 0xFFFE)
        return std::nullopt;
    return Shortcut{quint16(keyCode), Modifiers::fromCarbon(mask)};
}

QString Shortcut::displayText(const std::optional<QString> &characters) const
{
    return modifiers.symbols() + KeyNames::name(keyCode, characters);
}

QString Shortcut::spokenText(const std::optional<QString> &characters) const
{
    QStringList parts;
    for (const ModifierRow &row : modifierTable()) {
        if (modifiers.contains(row.member))
            parts.append(keyText(row.textKey, row.english));
    }
    // Keys without a spoken name fall back to their display name; words join with hyphens, as in
    // Control-Command-<name>.
    if (const auto spoken = KeyNames::spokenName(keyCode))
        parts.append(keyText(spoken->key, spoken->english));
    else
        parts.append(KeyNames::name(keyCode, characters));
    return parts.join(u'-');
}

bool Shortcut::isAllowed() const
{
    // Allowed with control, option or command held, or on a key that KeyNames names as a function
    // key.
    return modifiers.intersects(shortcutModifiers) || KeyNames::functionKeyName(keyCode).has_value();
}

QJsonObject Shortcut::toJson() const
{
    return QJsonObject{{QStringLiteral("keyCode"), int(keyCode)},
                       {QStringLiteral("modifiers"), modifiers.rawValue}};
}

std::optional<Shortcut> Shortcut::fromJson(const QJsonObject &object)
{
    const QJsonValue code = object.value(QStringLiteral("keyCode"));
    const QJsonValue raw = object.value(QStringLiteral("modifiers"));
    if (!code.isDouble() || !raw.isDouble())
        return std::nullopt;
    // Range first: converting a double outside qint64 is undefined.
    const double number = code.toDouble();
    const double rawNumber = raw.toDouble();
    // The negated comparisons also reject NaN; 12.5 or 70000 gives absent.
    if (!(number >= 0 && number <= 0xFFFF) || std::trunc(number) != number)
        return std::nullopt;
    // The upper bound is exclusive because 2^63 itself does not fit in qint64; a whole value in
    // range comes back unchanged from toInteger.
    if (!(rawNumber >= -0x1p63 && rawNumber < 0x1p63) || std::trunc(rawNumber) != rawNumber)
        return std::nullopt;
    return Shortcut{quint16(number), Modifiers(raw.toInteger())};
}

Shortcut::Recording Shortcut::Recording::from(quint16 keyCode, Modifiers modifiers, bool allowAny)
{
    // Order matters: a bare modifier key keeps waiting, and clear and cancel apply only with no
    // modifier held, so 53 with command is recorded as a shortcut instead of cancelling.
    if (KeyNames::isModifierKey(keyCode))
        return {Kind::waiting, {}};
    // Masking to the four members keeps unknown bits from counting as held modifiers.
    const bool alone = (modifiers & Modifiers({Modifiers::control, Modifiers::option, Modifiers::shift, Modifiers::command})).isEmpty();
    if (alone && (keyCode == 51 || keyCode == 117))
        return {Kind::clear, {}};
    if (alone && keyCode == 53)
        return {Kind::cancel, {}};
    if (modifiers.intersects(shortcutModifiers))
        return set({keyCode, modifiers});
    // Without control, option or command, only a function key or allowAny gets recorded; any other
    // key asks for a modifier.
    if (KeyNames::functionKeyName(keyCode) || allowAny)
        return set({keyCode, modifiers});
    return {Kind::needsModifier, {}};
}

size_t qHash(const Shortcut &shortcut, size_t seed)
{
    // Hashes both fields that operator== compares, so equal shortcuts hash alike, as QSet needs.
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers.rawValue);
}

} // namespace HarbrixKit
