/*
 * Builds a password from a field's "passwordrules" text and its own length limits. parse splits
 * the text into named rules and character classes and yields a Rules value. generate clamps the
 * length, then either returns a grouped default form or draws candidates from the union of all
 * classes. Each draw goes through Draw, which turns blocks of 32-bit words from the caller's
 * generator into unbiased picks below a bound. drawFrom adds a cap on runs of one repeated
 * character.
 */
#include "SiteAppCore/webcontent/PasswordRules.h"

#include "SiteAppCore/DecimalInteger.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <numeric>

namespace SiteAppCore::PasswordRules {

namespace {

// Rules text longer than this many UTF-8 bytes is not parsed at all; generate then works as if no
// rules were given.
constexpr qsizetype rulesLimit = 1024; // UTF-8 bytes
// Hard cap on the password length, applied before any rule or field minimum can raise the length.
constexpr qint64 longest = 128;
// Length used when no minimum asks for more; it equals the 18 letters plus 2 dashes of
// defaultForm.
constexpr qint64 usual = 20;
// Number of attempts to draw a password that holds a character from every required class; after
// that the last attempt is returned as it is.
constexpr int candidates = 200;

QSet<QChar> charactersOf(QStringView text)
{
    QSet<QChar> set;
    for (const QChar c : text)
        set.insert(c);
    return set;
}

bool isPrintable(QChar c)
{
    // Only the 94 visible ASCII characters count; space, control characters and anything outside
    // ASCII are dropped from bracketed classes.
    return c.unicode() >= 33 && c.unicode() <= 126;
}

const QHash<QString, QSet<QChar>> &namedClasses()
{
    static const QHash<QString, QSet<QChar>> classes = [] {
        QString printable;
        for (char16_t c = 33; c <= 126; ++c)
            printable += QChar(c);
        // Names are looked up in lower case, so "Upper" and "UPPER" both match; "unicode" stands
        // for the same 33 to 126 set as "ascii-printable".
        return QHash<QString, QSet<QChar>>{
            {QStringLiteral("upper"), charactersOf(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
            {QStringLiteral("lower"), charactersOf(u"abcdefghijklmnopqrstuvwxyz")},
            {QStringLiteral("digit"), charactersOf(u"0123456789")},
            {QStringLiteral("special"), charactersOf(u"-~!@#$%^&*_+=`|(){}[:;\"'<>,.?]/\\")},
            {QStringLiteral("ascii-printable"), charactersOf(printable)},
            {QStringLiteral("unicode"), charactersOf(printable)},
        };
    }();
    return classes;
}

const QSet<QChar> &named(const char *name)
{
    // Dereferences the lookup without a check, so callers pass only names present in the table
    // above.
    return *namedClasses().find(QString::fromLatin1(name));
}

bool isBlank(QChar c)
{
    // Only space and tab are trimmed, not other whitespace.
    return c == u' ' || c == u'\t';
}

QString trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Splits at `separator` outside "[" ... "]".
QStringList splitOutsideBrackets(const QString &text, QChar separator)
{
    QStringList pieces;
    QString piece;
    bool inBrackets = false;
    // Brackets do not nest: the first "]" ends the span, so "[;]" stays one piece while "a;b"
    // becomes two.
    for (const QChar c : text) {
        if (c == separator && !inBrackets) {
            pieces.append(piece);
            piece.clear();
            continue;
        }
        if (c == u'[')
            inBrackets = true;
        else if (c == u']')
            inBrackets = false;
        piece += c;
    }
    pieces.append(piece);
    return pieces;
}

std::optional<QSet<QChar>> characterClass(const QString &item)
{
    // A bracketed item needs at least one character between the brackets; "[]" has size 2 and
    // falls through to the name lookup, where it fails.
    if (item.size() > 2 && item.startsWith(u'[') && item.endsWith(u']')) {
        QSet<QChar> custom;
        for (const QChar c : QStringView(item).mid(1, item.size() - 2)) {
            if (isPrintable(c))
                custom.insert(c);
        }
        // A bracket holding only unprintable characters counts as not understood and makes the
        // whole rules text unreadable.
        if (custom.isEmpty())
            return std::nullopt;
        return custom;
    }
    const auto found = namedClasses().find(item.toLower());
    if (found == namedClasses().end())
        return std::nullopt;
    return *found;
}

std::optional<QSet<QChar>> classUnion(const QString &value)
{
    QSet<QChar> all;
    // Commas inside brackets are kept, so "upper, [,-]" unites the uppercase letters with comma
    // and hyphen.
    for (const QString &item : splitOutsideBrackets(value, u',')) {
        const std::optional<QSet<QChar>> set = characterClass(trimmed(item));
        if (!set)
            return std::nullopt;
        all.unite(*set);
    }
    return all;
}

// Uniform draws below a bound, from 32-bit words taken in blocks.
class Draw
{
public:
    explicit Draw(QRandomGenerator &random)
        : m_random(random)
    {}

    // The bound must be at least 1. For a bound of 26, 2^32 mod 26 is 22, so words from 4294967274
    // up are drawn again and every residue stays equally likely.
    quint32 below(quint32 bound)
    {
        // Words at or past the last whole multiple of the bound are drawn again.
        const quint64 limit = (quint64(1) << 32) - (quint64(1) << 32) % bound;
        for (;;) {
            const quint64 word = next();
            if (word < limit)
                return quint32(word % bound);
        }
    }

private:
    quint32 next()
    {
        // The used count starts at 64, so the first call fills the block before reading from it.
        if (m_used == m_words.size()) {
            m_random.generate(m_words.begin(), m_words.end());
            m_used = 0;
        }
        return m_words[m_used++];
    }

    QRandomGenerator &m_random;
    std::array<quint32, 64> m_words{};
    size_t m_used = 64;
};

QChar drawFrom(const QList<QChar> &pool, const QString &drawn, std::optional<qint64> runLimit, Draw &draw)
{
    std::optional<QChar> leftOut;
    // Counts only when the last `runLimit` drawn characters are all the same; with "aa" and a
    // limit of 2, 'a' is left out of the next draw.
    if (runLimit && pool.size() > 1 && drawn.size() >= *runLimit) {
        const QChar last = drawn.back();
        const qsizetype from = drawn.size() - *runLimit;
        if (std::all_of(drawn.cbegin() + from, drawn.cend(), [last](QChar c) { return c == last; }))
            leftOut = last;
    }
    if (!leftOut)
        return pool.at(draw.below(quint32(pool.size())));
    // Draws among one fewer index and shifts past the left-out one: with lowercase letters and 'a'
    // left out, 0 to 24 map to 'b' to 'z'.
    const qsizetype at = draw.below(quint32(pool.size() - 1));
    const qsizetype skip = pool.indexOf(*leftOut);
    return pool.at(skip >= 0 && at >= skip ? at + 1 : at);
}

QList<QChar> sortedPool(const QSet<QChar> &set)
{
    QList<QChar> pool(set.cbegin(), set.cend());
    // QSet order is unspecified, so sorting makes each index stand for a fixed character.
    std::sort(pool.begin(), pool.end());
    return pool;
}

QString defaultForm(std::optional<qint64> runLimit, Draw &draw)
{
    const QList<QChar> lower = sortedPool(named("lower"));
    QString letters;
    // All 18 letters respect the run limit; the two replacements below can only break a run, never
    // lengthen one.
    for (int i = 0; i < 18; ++i)
        letters += drawFrom(lower, letters, runLimit, draw);

    std::array<int, 18> positions;
    std::iota(positions.begin(), positions.end(), 0);
    // A Fisher-Yates shuffle of the 18 positions, so positions 0 and 1 are two distinct uniformly
    // chosen places for the uppercase letter and the digit.
    for (int i = 17; i > 0; --i)
        std::swap(positions[i], positions[draw.below(quint32(i + 1))]);
    const QList<QChar> upper = sortedPool(named("upper"));
    const QList<QChar> digits = sortedPool(named("digit"));
    letters[positions[0]] = upper.at(draw.below(quint32(upper.size())));
    letters[positions[1]] = digits.at(draw.below(quint32(digits.size())));
    // Three groups of six joined by two hyphens give 20 characters.
    return letters.mid(0, 6) + u'-' + letters.mid(6, 6) + u'-' + letters.mid(12, 6);
}

std::optional<qint64> fieldLimit(std::optional<qint64> value)
{
    // Zero and negative field limits count as absent.
    return value && *value >= 1 ? value : std::nullopt;
}

} // namespace

std::optional<Rules> parse(const QString &text)
{
    Rules rules;
    for (const QString &raw : splitOutsideBrackets(text, u';')) {
        const QString piece = trimmed(raw);
        // Empty pieces, such as from a trailing ";", are skipped rather than rejected.
        if (piece.isEmpty())
            continue;
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            return std::nullopt;
        const QString name = trimmed(piece.left(colon)).toLower();
        const QString value = trimmed(piece.mid(colon + 1));

        // Each "required" rule adds one class that must appear; "allowed" rules only widen the
        // pool.
        if (name == u"required" || name == u"allowed") {
            const std::optional<QSet<QChar>> set = classUnion(value);
            if (!set)
                return std::nullopt;
            if (name == u"required")
                rules.required.append(*set);
            else
                rules.allowed.unite(*set);
            continue;
        }

        // A name other than the three numeric ones leaves this null, so an unknown rule makes the
        // whole text unreadable; a repeated numeric rule keeps the last value.
        std::optional<qint64> *number = name == u"max-consecutive" ? &rules.maxConsecutive
            : name == u"minlength"                                 ? &rules.minLength
            : name == u"maxlength"                                 ? &rules.maxLength
                                                                   : nullptr;
        const std::optional<qint64> parsed = decimalInteger(value);
        // Numbers below 1 are refused, so every parsed limit is at least 1.
        if (!number || !parsed || *parsed < 1)
            return std::nullopt;
        *number = parsed;
    }
    return rules;
}

QString generate(const QString &text, std::optional<qint64> minLength, std::optional<qint64> maxLength,
                 QRandomGenerator &random)
{
    // Text that is too long or not understood falls back to empty Rules, never to an error.
    const Rules rules = text.toUtf8().size() <= rulesLimit ? parse(text).value_or(Rules()) : Rules();

    qint64 upperBound = longest;
    for (const std::optional<qint64> &most : {rules.maxLength, fieldLimit(maxLength)}) {
        if (most)
            upperBound = std::min(upperBound, *most);
    }
    qint64 length = usual;
    for (const std::optional<qint64> &least : {rules.minLength, fieldLimit(minLength)}) {
        if (least)
            length = std::max(length, *least);
    }
    // A minimum above the maximum yields to it: a field minimum of 32 with a rules maxlength of 24
    // gives 24.
    length = std::min(length, upperBound);

    Draw draw(random);
    // Any required or allowed class, or a length other than 20, moves to the general draw; a field
    // maxlength of 16 gives 16 characters without hyphens.
    if (rules.required.isEmpty() && rules.allowed.isEmpty() && length == usual)
        return defaultForm(rules.maxConsecutive, draw);

    QList<QSet<QChar>> classes = rules.required;
    // With only "allowed" rules the class list stays empty, so the first candidate is accepted.
    if (classes.isEmpty() && rules.allowed.isEmpty())
        classes = {named("lower"), named("upper"), named("digit")};
    QSet<QChar> all = rules.allowed;
    for (const QSet<QChar> &set : classes)
        all.unite(set);
    const QList<QChar> pool = sortedPool(all);

    QString candidate;
    for (int round = 0; round < candidates; ++round) {
        candidate.clear();
        while (candidate.size() < length)
            candidate += drawFrom(pool, candidate, rules.maxConsecutive, draw);
        const bool holdsEveryClass = std::all_of(classes.cbegin(), classes.cend(), [&](const QSet<QChar> &set) {
            return std::any_of(candidate.cbegin(), candidate.cend(), [&](QChar c) { return set.contains(c); });
        });
        if (holdsEveryClass)
            break;
    }
    // May still lack a required class when all attempts failed.
    return candidate;
}

QString generate(const QString &rules, std::optional<qint64> minLength, std::optional<qint64> maxLength)
{
    // Uses the shared system generator, which draws from the operating system.
    return generate(rules, minLength, maxLength, *QRandomGenerator::system());
}

} // namespace SiteAppCore::PasswordRules
