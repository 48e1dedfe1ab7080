#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace SiteAppCore {

// The Public Suffix List as three sets of rules in normal form: lower case,
// non-ASCII labels as "xn--" punycode.
struct PublicSuffixList
{
    QSet<QString> rules;
    QSet<QString> wildcards;  // parents of "*." rules
    QSet<QString> exceptions; // "!" rules without the "!"

    // Absent when the text holds no plain rule.
    [[nodiscard]] static std::optional<PublicSuffixList> parse(const QString &text);
    // Absent when the file cannot be read as UTF-8 or holds no plain rule.
    [[nodiscard]] static std::optional<PublicSuffixList> load(const QString &path);
    // The list of the resource bundle, loaded once on first use; null when absent.
    [[nodiscard]] static const PublicSuffixList *shared();

    bool operator==(const PublicSuffixList &) const = default;
};

// The resource file's path, or empty when the bundle has none.
[[nodiscard]] QString publicSuffixListPath();

// One label of a rule in normal form, a leading "!" or "*" kept in front.
[[nodiscard]] QString normalizeSuffixRule(const QString &label);

// Names and hosts are compared exactly as passed: callers give them in lower
// case with non-ASCII labels in "xn--" form. A null list is an absent one:
// every name is then a public suffix and every host its own registrable domain.
[[nodiscard]] bool isPublicSuffix(const QString &name, const PublicSuffixList *list);
[[nodiscard]] QString registrableDomain(const QString &host, const PublicSuffixList *list);

// The same against the shared list.
[[nodiscard]] bool isPublicSuffix(const QString &name);
[[nodiscard]] QString registrableDomain(const QString &host);

} // namespace SiteAppCore
