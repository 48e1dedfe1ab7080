/*
 * Checks HideRule's two static helpers with table-driven cases. isSafe decides whether a single
 * selector may be used. css turns a list of selectors into hide rules, dropping the unsafe ones
 * and keeping the rest in input order.
 */
#include "SiteAppCore/record/HideRule.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(HideRule, SafeSelectors)
{
    // Each row pairs a selector with the verdict isSafe must give. The length rows count code
    // points, not UTF-16 units. ".a" plus 197 letters is 199 and passes, while 198 letters makes
    // 200 and fails. Likewise 199 emoji (398 units) pass and 200 fail.
    const struct
    {
        QString selector;
        bool safe;
    } cases[] = {
        {QStringLiteral(".banner"), true},
        {QStringLiteral("#ad > div ~ p + span"), true},
        {QStringLiteral("body"), false},
        {QStringLiteral(" HTML\t"), false},
        {QStringLiteral("  :ROOT  "), false},
        {QStringLiteral("*"), false},
        {QStringLiteral(".ad, body"), false},
        {QStringLiteral(".ad,,*"), false},
        {QStringLiteral("body > .ad"), true},
        {QStringLiteral("* .ad"), true},
        {QStringLiteral("*.ad"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("\t"), false},
        {QStringLiteral("a[title=\"x]"), false},
        {QStringLiteral("a[title"), false},
        {QStringLiteral("a[title='x]"), false},
        {QStringLiteral(":not(.a"), false},
        {QStringLiteral(")("), true},
        {QStringLiteral("a[href*=\"ads\"]"), true},
        {QStringLiteral("a[data-x='y'] :is(.b, .c)"), true},
        {QStringLiteral(".a{color:red}"), false},
        {QStringLiteral(".a}"), false},
        {QStringLiteral("@media"), false},
        {QStringLiteral("<style>"), false},
        {QStringLiteral(".a\\7b"), false},
        {QStringLiteral(".a;"), false},
        {QStringLiteral(".a\n.b"), false},
        {QStringLiteral(".a\r"), false},
        {QStringLiteral(".a\u2028"), false},
        {QStringLiteral(".a") + QChar(0x85), false},
        {QStringLiteral(".a {\u0301"), false},
        {QStringLiteral("div[style*=URL(x)]"), false},
        {QStringLiteral("div /* c */"), false},
        {QStringLiteral("div */"), false},
        {QStringLiteral(".a") + QString(197, u'x'), true},
        {QStringLiteral(".a") + QString(198, u'x'), false},
        {QStringLiteral("😀").repeated(199), true},
        {QStringLiteral("😀").repeated(200), false},
    };
    // The rows have no labels, so the selector itself is printed to identify a failing row.
    for (const auto &c : cases)
        EXPECT_EQ(HideRule::isSafe(c.selector), c.safe) << qPrintable(c.selector);
}

TEST(HideRule, CssKeepsSafeSelectorsInOrder)
{
    EXPECT_EQ(HideRule::css({}), QString());
    // When every selector is unsafe, the result is an empty string rather than a rule with no
    // selector.
    EXPECT_EQ(HideRule::css({QStringLiteral("body"), QStringLiteral("a{")}), QString());
    // A kept selector keeps its surrounding spaces, so " .Ad " yields " .Ad  {" with two spaces
    // before the brace. Rules are joined by one newline, with none after the last rule.
    EXPECT_EQ(HideRule::css({QStringLiteral(" .Ad "), QStringLiteral("body"), QStringLiteral("#x")}),
              QStringLiteral(" .Ad  { display: none !important; }\n#x { display: none !important; }"));
}
