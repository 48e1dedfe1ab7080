/*
 * Checks generated passwords against rules texts of the kind a passwordrules attribute holds. Each
 * output must have the requested length, use only characters the rules allow, hold one of each
 * required class and keep the run limit. Because generate draws at random, each case runs many
 * times. The checks use this file's own reading of the rules, from expectedFor, and not the parser
 * under test. Rules that do not read give three hyphen-joined groups of six letters and digits,
 * which isDefaultForm recognises; parse is checked directly at the end.
 */
#include "SiteAppCore/webcontent/PasswordRules.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace SiteAppCore;

namespace {

// The test's own reading of a rules text, to check each output against:
// classes that must each appear, the characters that may, and the run limit.
struct Expected
{
    // One entry per required rule, holding all its classes joined; a password needs at least one
    // character from each entry.
    QList<QString> required;
    // Every character that may appear: the allowed classes followed by all the required ones.
    QString pool;
    // Zero when the text sets no max-consecutive.
    qint64 maxConsecutive = 0;
};

// Returns the characters of one class item, matched by name after trimming and lowering. A
// bracketed item yields the text between its brackets as written, so [ab;c] gives ab;c. printable
// spans codes 33 to 126, leaving out space, and unicode is read as that same range.
QString classText(const QString &item)
{
    QString printable;
    for (char16_t c = 33; c <= 126; ++c)
        printable += QChar(c);
    const QString name = item.trimmed().toLower();
    if (name == u"upper")
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (name == u"lower")
        return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    if (name == u"digit")
        return QStringLiteral("0123456789");
    if (name == u"special")
        return QStringLiteral("-~!@#$%^&*_+=`|(){}[:;\"'<>,.?]/\\");
    if (name == u"ascii-printable" || name == u"unicode")
        return printable;
    if (name.startsWith(u'[') && name.endsWith(u']'))
        return item.trimmed().mid(1, item.trimmed().size() - 2);
    ADD_FAILURE() << "unknown class in the test table: " << qPrintable(item);
    return {};
}

Expected expectedFor(const QString &rules)
{
    // Captures a rule name and its value up to the next semicolon, letting a bracketed set hold
    // semicolons. For REQUIRED: Upper, [ab;c]; minlength: 30, the first value is Upper, [ab;c].
    static const QRegularExpression rule(QStringLiteral("\\s*([a-zA-Z-]+)\\s*:\\s*((?:\\[[^\\]]*\\]|[^;])*)"));
    Expected expected;
    QString allowed;
    auto it = rule.globalMatch(rules);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        if (name == u"max-consecutive")
            expected.maxConsecutive = m.captured(2).trimmed().toLongLong();
        if (name != u"required" && name != u"allowed")
            continue;
        QString all;
        // Splits a value on commas but keeps bracketed sets whole; surrounding blanks are left for
        // classText to trim.
        static const QRegularExpression item(QStringLiteral("\\[[^\\]]*\\]|[^,]+"));
        auto items = item.globalMatch(m.captured(2));
        while (items.hasNext())
            all += classText(items.next().captured(0));
        if (name == u"required")
            expected.required.append(all);
        else
            allowed += all;
    }
    // With neither required nor allowed rules, lower, upper and digit are each required, so a text
    // holding only minlength keeps this default.
    if (expected.required.isEmpty() && allowed.isEmpty())
        expected.required = {classText(QStringLiteral("lower")), classText(QStringLiteral("upper")),
                             classText(QStringLiteral("digit"))};
    expected.pool = allowed + expected.required.join(QString());
    return expected;
}

// Length of the longest run of one repeated character: aab gives 2 and an empty text gives 0.
qint64 longestRun(const QString &text)
{
    qint64 longest = 0;
    qint64 run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run = i > 0 && text.at(i) == text.at(i - 1) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool holdsAny(const QString &text, const QString &characters)
{
    return std::any_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); });
}

// Accepts three groups of six letters or digits joined by hyphens, 20 characters in all, with
// exactly one upper-case letter and one digit across the whole password.
bool isDefaultForm(const QString &password)
{
    static const QRegularExpression form(QStringLiteral("^[a-zA-Z0-9]{6}-[a-zA-Z0-9]{6}-[a-zA-Z0-9]{6}$"));
    if (!form.match(password).hasMatch())
        return false;
    int upper = 0;
    int digits = 0;
    for (const QChar c : password) {
        upper += c.isUpper() ? 1 : 0;
        digits += c.isDigit() ? 1 : 0;
    }
    return upper == 1 && digits == 1;
}

} // namespace

// Expected lengths: 20 when nothing sets one. The field's maxLength of 36 wins over the rules' 40
// and 50, and the larger minimum is taken (24 over 10). The output stops at 128 even when 300 is
// asked for.
TEST(PasswordRules, OutputsKeepTheirRules)
{
    const struct
    {
        QString rules;
        std::optional<qint64> minLength;
        std::optional<qint64> maxLength;
        qsizetype length;
    } cases[] = {
        {QStringLiteral("required: digit"), {}, {}, 20},
        {QStringLiteral("allowed: lower; max-consecutive: 1"), {}, {}, 20},
        {QStringLiteral("required: upper; required: digit; allowed: lower"), {}, {}, 20},
        {QStringLiteral("REQUIRED: Upper, [ab;c]; minlength: 30"), {}, {}, 30},
        {QStringLiteral("required: [ab;c]"), {}, {}, 20},
        {QStringLiteral("allowed: ascii-printable; max-consecutive: 2; maxlength: 16"), {}, {}, 16},
        {QStringLiteral("required: special; required: lower, digit; max-consecutive: 3"), {}, {}, 20},
        {QStringLiteral("  ; allowed : unicode ;; "), {}, {}, 20},
        {QString(), 24, {}, 24},
        {QString(), {}, 12, 12},
        {QStringLiteral("maxlength: 12"), {}, {}, 12},
        {QStringLiteral("maxlength: 40; minlength: 50"), {}, 36, 36},
        {QStringLiteral("minlength: 24"), 10, 200, 24},
        {QString(), 300, {}, 128},
        {QStringLiteral("required: [x]"), {}, {}, 20},
    };
    for (const auto &c : cases) {
        const Expected expected = expectedFor(c.rules);
        for (int i = 0; i < 1000; ++i) {
            const QString password = PasswordRules::generate(c.rules, c.minLength, c.maxLength);
            ASSERT_EQ(password.size(), c.length) << qPrintable(c.rules) << " " << qPrintable(password);
            for (const QChar ch : password)
                ASSERT_TRUE(expected.pool.contains(ch)) << qPrintable(c.rules) << " " << qPrintable(password);
            for (const QString &required : expected.required)
                ASSERT_TRUE(holdsAny(password, required)) << qPrintable(c.rules) << " " << qPrintable(password);
            // The run limit is checked only where more than one character may appear, since a
            // single allowed character cannot keep it.
            if (expected.maxConsecutive > 0 && expected.pool.size() > 1) {
                ASSERT_LE(longestRun(password), expected.maxConsecutive) << qPrintable(password);
            }
        }
    }
}

// Expects the default form for empty rules, a zero minimum with a negative maximum, a maximum of
// 200, a run limit alone, and each text that fails to read. These are a zero minlength, an unknown
// rule name, a trailing comma, an empty or blank set, a rule without a colon, a non-number or
// overflowing length, and a text of 1025 bytes.
TEST(PasswordRules, DefaultForm)
{
    const struct
    {
        QString rules;
        std::optional<qint64> minLength;
        std::optional<qint64> maxLength;
    } cases[] = {
        {QString(), {}, {}},
        {QString(), 0, -1},
        {QString(), {}, 200},
        {QStringLiteral("max-consecutive: 1"), {}, {}},
        // Rules that do not read are dropped whole.
        {QStringLiteral("minlength: 0; required: digit"), {}, {}},
        {QStringLiteral("required: digit; colour: blue"), {}, {}},
        {QStringLiteral("required: digit,"), {}, {}},
        {QStringLiteral("required: []"), {}, {}},
        {QStringLiteral("required: [ ]"), {}, {}},
        {QStringLiteral("required: digit; upper"), {}, {}},
        {QStringLiteral("required: digit; minlength: ten"), {}, {}},
        {QStringLiteral("required: digit; maxlength: 99999999999999999999"), {}, {}},
        {QStringLiteral("required: digit;") + QString(1025 - 16, u' '), {}, {}},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 1000; ++i) {
            const QString password = PasswordRules::generate(c.rules, c.minLength, c.maxLength);
            ASSERT_TRUE(isDefaultForm(password)) << qPrintable(c.rules) << " " << qPrintable(password);
        }
    }
    // The run limit holds across the groups too: they are drawn as one run of letters.
    for (int i = 0; i < 1000; ++i) {
        const QString password = PasswordRules::generate(QStringLiteral("max-consecutive: 1"), {}, {});
        // Hyphens are removed first so that a run across a group boundary counts.
        ASSERT_EQ(longestRun(QString(password).remove(u'-')), 1) << qPrintable(password);
    }
}

TEST(PasswordRules, LongestReadableRulesText)
{
    // 16 characters of rule plus 1008 spaces give exactly 1024 bytes, the longest text that still
    // reads; one byte more gives the default form above.
    const QString rules = QStringLiteral("required: digit;") + QString(1024 - 16, u' ');
    ASSERT_EQ(rules.toUtf8().size(), 1024);
    EXPECT_TRUE(PasswordRules::parse(rules));
    const QString password = PasswordRules::generate(rules, {}, {});
    // Only digits are required and nothing else is allowed, so all 20 characters are digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{20}$")).match(password).hasMatch()) << qPrintable(password);
}

TEST(PasswordRules, UnsatisfiableLimitsStillEnd)
{
    // Two characters cannot hold lower, upper and digit; the last candidate is given.
    for (int i = 0; i < 100; ++i) {
        const QString password = PasswordRules::generate(QString(), {}, 2);
        // The length limit holds even though the three classes cannot all fit.
        ASSERT_EQ(password.size(), 2);
        for (const QChar c : password)
            ASSERT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << qPrintable(password);
    }
    // One allowed character and a run limit: the limit gives way.
    EXPECT_EQ(PasswordRules::generate(QStringLiteral("allowed: [z]; max-consecutive: 1; maxlength: 5"), {}, {}),
              QStringLiteral("zzzzz"));
}

TEST(PasswordRules, Parse)
{
    // The one required rule with two items becomes one set: the bracketed characters, the
    // semicolon included, plus the ten digits. Of the allowed set only x remains, without the
    // accented letter and the space. +2 reads as 2, and of the two maxlength rules the later wins.
    const std::optional<PasswordRules::Rules> rules = PasswordRules::parse(
        QStringLiteral("required: [ab;c], DIGIT; allowed: [\u00e9x ]; max-consecutive: +2; maxlength: 8; maxlength: 9"));
    ASSERT_TRUE(rules);
    ASSERT_EQ(rules->required.size(), 1);
    EXPECT_EQ(rules->required.at(0),
              (QSet<QChar>{u'a', u'b', u';', u'c', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9'}));
    EXPECT_EQ(rules->allowed, QSet<QChar>{u'x'});
    EXPECT_EQ(rules->maxConsecutive, 2);
    EXPECT_EQ(rules->maxLength, 9);
    EXPECT_EQ(rules->minLength, std::nullopt);

    // An empty text reads as the default Rules, not as a failure.
    EXPECT_EQ(PasswordRules::parse(QString()), PasswordRules::Rules());
    // Line breaks are not blanks, so the class name does not read.
    EXPECT_FALSE(PasswordRules::parse(QStringLiteral("required: digit\n")));
}
