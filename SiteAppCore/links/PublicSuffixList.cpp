/*
 * Loads the public suffix list from the resource bundle once, and parses its rules into plain,
 * wildcard and exception sets. It then answers whether a name is a public suffix and what a host's
 * registrable domain is. Rules are lowercased, and labels with non-ASCII characters are punycoded
 * so they compare with hosts in xn-- form. When the list cannot be loaded, every name counts as a
 * suffix and each host stands as its own domain.
 */
#include "SiteAppCore/links/PublicSuffixList.h"

#include "Platform/Bundle.h"
#include "Platform/Utf8.h"
#include "SiteAppCore/ResourceBundle.h"
#include "SiteAppCore/links/Punycode.h"

#include <QFile>

namespace SiteAppCore {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    // Besides LF and CR, vertical tab, form feed, NEL and the Unicode line and paragraph
    // separators all end a line.
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    // Runs one past the end so the last line is flushed; empty lines, such as the gap inside a
    // CRLF pair, are dropped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        if (i > start)
            result.append(text.mid(start, i - start));
        start = i + 1;
    }
    return result;
}

// Only the first word counts, so anything after a rule on the same line is ignored.
QString firstWord(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < line.size() && !line.at(end).isSpace())
        ++end;
    return line.mid(start, end - start);
}

// The parent of a name that has one: the text after its first ".".
std::optional<QString> parent(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return name.mid(dot + 1);
}

bool underWildcard(const QString &name, const PublicSuffixList &list)
{
    const std::optional<QString> up = parent(name);
    return up && list.wildcards.contains(*up);
}

} // namespace

QString normalizeSuffixRule(const QString &label)
{
    const QString lower = label.toLower();
    QString marker;
    QString proper = lower;
    // The marker is split off only to keep it out of punycodeEncode and is put back in front of
    // "xn--". An all-ASCII label returns lowercased with its marker in place.
    if (lower.startsWith(u'!') || lower.startsWith(u'*')) {
        marker = lower.left(1);
        proper = lower.mid(1);
    }
    for (QChar c : proper) {
        if (c.unicode() >= 0x80)
            return marker + QStringLiteral("xn--") + punycodeEncode(proper);
    }
    return lower;
}

std::optional<PublicSuffixList> PublicSuffixList::parse(const QString &text)
{
    PublicSuffixList list;
    for (const QString &line : lines(text)) {
        const QString word = firstWord(line);
        // Blank lines and lines starting with // are skipped.
        if (word.isEmpty() || word.startsWith(QStringLiteral("//")))
            continue;
        QStringList labels;
        for (const QString &label : word.split(u'.', Qt::SkipEmptyParts))
            labels.append(normalizeSuffixRule(label));
        const QString rule = labels.join(u'.');
        // A rule "!a.b" is stored in exceptions as "a.b", a rule "*.b" in wildcards as "b", and
        // any other rule in rules.
        if (rule.startsWith(u'!'))
            list.exceptions.insert(rule.mid(1));
        else if (rule.startsWith(QStringLiteral("*.")))
            list.wildcards.insert(rule.mid(2));
        else
            list.rules.insert(rule);
    }
    // A text with no plain rules is treated as unreadable.
    if (list.rules.isEmpty())
        return std::nullopt;
    return list;
}

std::optional<PublicSuffixList> PublicSuffixList::load(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A leading byte-order mark is dropped; a failed decode or a read error makes the load fail.
    const std::optional<QString> text = Platform::Utf8::decode(file.readAll(), Platform::Utf8::Bom::drop);
    if (!text || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(*text);
}

const PublicSuffixList *PublicSuffixList::shared()
{
    // Loaded on first use and kept for the rest of the process; a failed load stays null and is
    // not retried.
    static const std::optional<PublicSuffixList> list = load(publicSuffixListPath());
    return list ? &*list : nullptr;
}

QString publicSuffixListPath()
{
    return resourceBundle().resource(QStringLiteral("public_suffix_list"), QStringLiteral("dat"));
}

bool isPublicSuffix(const QString &name, const PublicSuffixList *list)
{
    // With no list, every name counts as a suffix.
    if (!list)
        return true;
    // Exceptions win over rules and wildcards. A name with no dot is a suffix even when no rule
    // lists it.
    if (list->exceptions.contains(name))
        return false;
    if (list->rules.contains(name) || underWildcard(name, *list))
        return true;
    return !name.contains(u'.');
}

QString registrableDomain(const QString &host, const PublicSuffixList *list)
{
    if (!list)
        return host;
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    const qsizetype n = labels.size();
    // Walks from the whole host towards its last label, and the first candidate that is a suffix
    // ends the walk; the label before it plus the suffix is the domain. For a.b.co.uk with the
    // rule co.uk, i = 2 finds co.uk and the result is b.co.uk.
    for (qsizetype i = 0; i < n; ++i) {
        const QString candidate = labels.mid(i).join(u'.');
        // An exception is a registrable domain of its own: its parent is the suffix.
        if (list->exceptions.contains(candidate))
            return candidate;
        if (list->rules.contains(candidate) || underWildcard(candidate, *list)
            || !candidate.contains(u'.')) {
            // A host that is itself a suffix (i == 0) is returned whole.
            return i == 0 ? host : labels.mid(i - 1).join(u'.');
        }
    }
    // Reached only when the host has no labels, as with an empty text.
    return host;
}

bool isPublicSuffix(const QString &name)
{
    return isPublicSuffix(name, PublicSuffixList::shared());
}

QString registrableDomain(const QString &host)
{
    return registrableDomain(host, PublicSuffixList::shared());
}

} // namespace SiteAppCore
