#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QRandomGenerator;

namespace SiteAppCore {

// Strong passwords for a sign-up field, honouring its "passwordrules"
// attribute and its own length limits.
namespace PasswordRules {

// A field's rules as read: each required class must appear, allowed
// characters may appear, and the limits where given.
struct Rules
{
    QList<QSet<QChar>> required;
    QSet<QChar> allowed;
    std::optional<qint64> maxConsecutive;
    std::optional<qint64> minLength;
    std::optional<qint64> maxLength;

    bool operator==(const Rules &) const = default;
};

// Absent when any rule, name or class is not understood.
[[nodiscard]] std::optional<Rules> parse(const QString &rules);

// A password for the field: 20 characters as three groups of six joined by
// "-" unless rules or limits ask otherwise; between 1 and 128 characters.
// Limits below 1 count as absent. Every choice is a uniform draw from
// `random`, which must be a cryptographic source.
[[nodiscard]] QString generate(const QString &rules, std::optional<qint64> minLength,
                               std::optional<qint64> maxLength, QRandomGenerator &random);
// The same with the operating system's random source.
[[nodiscard]] QString generate(const QString &rules, std::optional<qint64> minLength,
                               std::optional<qint64> maxLength);

} // namespace PasswordRules
} // namespace SiteAppCore
