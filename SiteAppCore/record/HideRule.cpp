/*
 * Screens user-given style-sheet selectors and turns those that pass into rules that hide matching
 * page parts. isSafe runs a fixed chain of checks and returns false at the first that fails:
 * balanced quotes and brackets, no whole-page target, not blank, under 200 code points, none of
 * the listed characters, and no "url(" or comment marker. css keeps only the selectors that pass
 * and gives each the same display-none declaration.
 */
#include "SiteAppCore/record/HideRule.h"

namespace SiteAppCore::HideRule {

using namespace Qt::StringLiterals;

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedOfSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Counts each kind on its own and ignores order and nesting: an odd number of either quote kind,
// or unequal bracket or parenthesis counts, fails.
bool isBalanced(const QString &selector)
{
    return selector.count(u'"') % 2 == 0 && selector.count(u'\'') % 2 == 0
           && selector.count(u'[') == selector.count(u']')
           && selector.count(u'(') == selector.count(u')');
}

// The input must already be lower-cased, as isSafe passes it. A piece must equal a whole-page
// selector exactly once trimmed, so "div, body" fails while "body .ad" does not.
bool targetsWholePage(const QString &lowered)
{
    static const QStringList wholePage = {QStringLiteral("*"), QStringLiteral("html"),
                                          QStringLiteral("body"), QStringLiteral(":root")};
    for (const QString &piece : lowered.split(u',', Qt::SkipEmptyParts)) {
        if (wholePage.contains(trimmedOfSpaces(piece)))
            return true;
    }
    return false;
}

// Checked code point by code point: a combining mark after "{" must not hide
// it, since the page's style parser reads code points.
bool hasForbiddenCharacter(const QString &selector)
{
    // Braces and ";" could end the rule or start another, "@" starts an at-rule and "\\" an
    // escape; the code points from 0x0a on are line and paragraph breaks.
    for (const QChar c : selector) {
        switch (c.unicode()) {
        case u'{':
        case u'}':
        case u'@':
        case u'<':
        case u'\\':
        case u';':
        case 0x0a:
        case 0x0b:
        case 0x0c:
        case 0x0d:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool isSafe(const QString &selector)
{
    if (!isBalanced(selector))
        return false;
    const QString lowered = selector.toLower();
    if (targetsWholePage(lowered))
        return false;
    if (trimmedOfSpaces(selector).isEmpty())
        return false;
    // Counted in code points, so a pair of surrogates counts once; 199 code points pass and 200
    // fail.
    if (selector.toUcs4().size() >= 200)
        return false;
    if (hasForbiddenCharacter(selector))
        return false;
    // "url(" is matched in the lowered copy, so "URL(" is caught too; the comment markers are
    // matched as typed.
    return !lowered.contains(u"url(") && !selector.contains(u"/*") && !selector.contains(u"*/");
}

QString css(const QStringList &selectors)
{
    QStringList rules;
    for (const QString &selector : selectors) {
        if (isSafe(selector))
            rules.append(selector + u" { display: none !important; }"_s);
    }
    return rules.join(u'\n');
}

} // namespace SiteAppCore::HideRule
