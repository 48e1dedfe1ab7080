/*
 * Table tests for ClaimStatus::of, which judges an app spec, a shell version string, the other
 * apps and a Veerwin value, and for blocksOn. The rows show the order of checks: nothingToClaim
 * for a non-http address or a sign-in-only host, then heldBy, then the shell version, then the
 * Veerwin checks. The shell string must parse as a whole number of at least 6: a leading plus is
 * accepted, while "6.0", letters, an empty string or an overflowing value give updateAppFirst.
 */
#include "SiteAppCore/links/ClaimStatus.h"

#include "SiteAppCore/record/AppSpec.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;
using Kind = ClaimStatus::Kind;

namespace {

// Fixes the id and name so that only the address and claimLinks vary between rows.
AppSpec spec(const char *address, bool claimLinks = true)
{
    AppSpec spec(QStringLiteral("app"), QStringLiteral("App"), QString::fromUtf8(address));
    spec.claimLinks = claimLinks;
    return spec;
}

// heldBy reports the name given here.
std::pair<QString, AppSpec> other(const char *name, const char *address, bool claimLinks = true)
{
    return {QString::fromUtf8(name), spec(address, claimLinks)};
}

// 1 and true reach ready. The rows show that a missing first field gives needsVeerwin, 0 or a
// negative gives needsNewerVeerwin, and a false second field gives notDefault.
const ClaimStatus::Veerwin current{1, true};

} // namespace

TEST(ClaimStatus, Cases)
{
    // In the held row, Off has claiming off and does not count. Notes matches despite the upper
    // case and path and, as the first holder, is the one reported ahead of Later. Shell "1" and an
    // empty Veerwin show that holding wins over both. Rows expecting nothingToClaim or heldBy
    // leave the Veerwin empty.
    const struct
    {
        const char *name;
        AppSpec spec;
        QString shell;
        QList<std::pair<QString, AppSpec>> others;
        ClaimStatus::Veerwin veerwin;
        ClaimStatus status;
    } cases[] = {
        {"ready", spec("https://example.com"), QStringLiteral("6"), {}, current, {Kind::ready}},
        {"not http", spec("ftp://example.com"), QStringLiteral("9"), {}, current, {Kind::nothingToClaim}},
        {"only a sign-in host", spec("https://accounts.google.com"), QStringLiteral("9"),
         {other("Mail", "https://accounts.google.com")}, {}, {Kind::nothingToClaim}},
        {"held beats every router problem", spec("https://example.com"), QStringLiteral("1"),
         {other("Off", "https://example.com", false), other("Notes", "https://WWW.EXAMPLE.com/x"),
          other("Later", "https://example.com")},
         {}, ClaimStatus::heldBy(QStringLiteral("Notes"))},
        {"alias and subdomain do not hold", spec("https://m.youtube.com"), QStringLiteral("6"),
         {other("Tube", "https://youtube.com"), other("Sub", "https://a.m.youtube.com")}, current, {Kind::ready}},
        {"old template", spec("https://example.com"), QStringLiteral("5"), {}, current, {Kind::updateAppFirst}},
        {"signed template", spec("https://example.com"), QStringLiteral("+6"), {}, current, {Kind::ready}},
        {"decimal point", spec("https://example.com"), QStringLiteral("6.0"), {}, current, {Kind::updateAppFirst}},
        {"empty", spec("https://example.com"), QString(), {}, current, {Kind::updateAppFirst}},
        {"letters", spec("https://example.com"), QStringLiteral("7a"), {}, current, {Kind::updateAppFirst}},
        {"too large", spec("https://example.com"), QStringLiteral("99999999999999999999"), {}, current,
         {Kind::updateAppFirst}},
        {"no router", spec("https://example.com"), QStringLiteral("12"), {}, {std::nullopt, true},
         {Kind::needsVeerwin}},
        {"router reads format 0", spec("https://example.com"), QStringLiteral("12"), {}, {0, true},
         {Kind::needsNewerVeerwin}},
        {"negative format", spec("https://example.com"), QStringLiteral("12"), {}, {-3, true},
         {Kind::needsNewerVeerwin}},
        {"not the default browser", spec("https://example.com"), QStringLiteral("12"), {}, {2, false},
         {Kind::notDefault}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClaimStatus::of(c.spec, c.shell, c.others, c.veerwin), c.status) << c.name;
}

// Only heldBy, updateAppFirst and nothingToClaim block. ready and the Veerwin-related kinds do
// not.
TEST(ClaimStatus, BlocksOn)
{
    const struct
    {
        ClaimStatus status;
        bool blocks;
    } cases[] = {
        {ClaimStatus::heldBy(QStringLiteral("A")), true},
        {{Kind::ready}, false},
        {{Kind::needsVeerwin}, false},
        {{Kind::needsNewerVeerwin}, false},
        {{Kind::notDefault}, false},
        {{Kind::updateAppFirst}, true},
        {{Kind::nothingToClaim}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.status.blocksOn(), c.blocks) << int(c.status.kind);
    // heldBy values compare by name as well as by kind.
    EXPECT_NE(ClaimStatus::heldBy(QStringLiteral("A")), ClaimStatus::heldBy(QStringLiteral("B")));
}
