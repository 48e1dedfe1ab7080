#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>

namespace HarbrixKit {

// One key (a platform virtual key code, independent of the keyboard layout)
// plus a set of modifier keys. Stored in made apps' settings, so the codes and
// flags keep the platform's values.
struct Shortcut
{
    // An option set over a raw value. Bits outside the four members survive
    // the set algebra but every conversion and text ignores them.
    struct Modifiers
    {
        qint64 rawValue = 0;

        constexpr Modifiers() = default;
        constexpr explicit Modifiers(qint64 raw) : rawValue(raw) {}
        Modifiers(std::initializer_list<Modifiers> members);

        static const Modifiers control;
        static const Modifiers option;
        static const Modifiers shift;
        static const Modifiers command;

        [[nodiscard]] bool isEmpty() const { return rawValue == 0; }
        [[nodiscard]] bool contains(Modifiers m) const { return (rawValue & m.rawValue) == m.rawValue; }
        [[nodiscard]] bool intersects(Modifiers m) const { return (rawValue & m.rawValue) != 0; }
        [[nodiscard]] bool isSubset(Modifiers of) const { return (rawValue & ~of.rawValue) == 0; }
        [[nodiscard]] bool isDisjoint(Modifiers m) const { return !intersects(m); }
        void insert(Modifiers m) { rawValue |= m.rawValue; }
        void remove(Modifiers m) { rawValue &= ~m.rawValue; }

        friend Modifiers operator|(Modifiers a, Modifiers b) { return Modifiers(a.rawValue | b.rawValue); }
        friend Modifiers operator&(Modifiers a, Modifiers b) { return Modifiers(a.rawValue & b.rawValue); }
        friend Modifiers operator^(Modifiers a, Modifiers b) { return Modifiers(a.rawValue ^ b.rawValue); }
        friend Modifiers operator-(Modifiers a, Modifiers b) { return Modifiers(a.rawValue & ~b.rawValue); }
        bool operator==(const Modifiers &) const = default;

        [[nodiscard]] quint32 carbonFlags() const;
        [[nodiscard]] static Modifiers fromCarbon(qint64 mask);
        [[nodiscard]] static Modifiers fromEventFlags(quint64 flags);
        // Glyphs of the members present, always control, option, shift, command.
        [[nodiscard]] QString symbols() const;
    };

    struct Recording;

    quint16 keyCode = 0;
    Modifiers modifiers;

    bool operator==(const Shortcut &) const = default;

    [[nodiscard]] static std::optional<Shortcut> fromCarbon(qint64 keyCode, qint64 mask);
    [[nodiscard]] QString displayText(const std::optional<QString> &characters = std::nullopt) const;
    [[nodiscard]] QString display() const { return displayText(); }
    [[nodiscard]] QString spokenText(const std::optional<QString> &characters = std::nullopt) const;
    [[nodiscard]] bool isAllowed() const;

    [[nodiscard]] QJsonObject toJson() const;
    // Absent when a key is missing or a value has the wrong type or range.
    [[nodiscard]] static std::optional<Shortcut> fromJson(const QJsonObject &object);
};

// The outcome of one key press while a shortcut is being recorded.
struct Shortcut::Recording
{
    enum class Kind { set, cancel, clear, needsModifier, waiting };

    Kind kind = Kind::waiting;
    Shortcut shortcut; // meaningful for `set` only

    [[nodiscard]] static Recording set(Shortcut s) { return {Kind::set, s}; }
    [[nodiscard]] static Recording from(quint16 keyCode, Modifiers modifiers, bool allowAny);

    bool operator==(const Recording &other) const
    {
        return kind == other.kind && (kind != Kind::set || shortcut == other.shortcut);
    }
};

size_t qHash(const Shortcut &shortcut, size_t seed = 0);

} // namespace HarbrixKit
