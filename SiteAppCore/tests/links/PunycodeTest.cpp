/*
 * Checks punycodeEncode on single labels, without any xn-- prefix, against the sample strings of
 * the Punycode standard plus a few edge cases. The cases expect basic code points first, in their
 * original case, then a hyphen and lower-case digits. A hyphen is still appended when only basic
 * code points exist. A code point beyond the basic plane is encoded as one scalar, and an empty
 * label gives an empty result.
 */
#include "SiteAppCore/links/Punycode.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(Punycode, EncodesTheSamplesOfTheStandard)
{
    struct Case
    {
        const char *name;
        QString label;
        QString encoded;
    };
    const Case cases[] = {
        {"Arabic", QStringLiteral("ليهمابتكلموشعربي؟"), QStringLiteral("egbpdaj6bu4bxfgehfvwxn")},
        {"Chinese", QStringLiteral("他们为什么不说中文"), QStringLiteral("ihqwcrb4cv8a8dqg056pqjye")},
        {"Czech, basic code points keep their case", QStringLiteral("Pročprostěnemluvíčesky"),
         QStringLiteral("Proprostnemluvesky-uyb24dma41a")},
        {"Russian, digits in lower case only",
         QStringLiteral("почемужеонинеговорятпорусски"),
         QStringLiteral("b1abfaaepdrnnbgefbadotcwatmq2g4l")},
        {"mixed basic and wide", QStringLiteral("3年B組金八先生"), QStringLiteral("3B-ww4c5e180e575a65lsy2b")},
        {"basic code points with a hyphen", QStringLiteral("安室奈美恵-with-SUPER-MONKEYS"),
         QStringLiteral("-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n")},
        {"only basic code points", QStringLiteral("-> $1.00 <-"), QStringLiteral("-> $1.00 <--")},
        {"one accented letter", QStringLiteral("münchen"), QStringLiteral("mnchen-3ya")},
        {"outside the basic plane", QStringLiteral("😀"), QStringLiteral("e28h")},
        {"empty", QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(punycodeEncode(c.label), c.encoded) << c.name;
}
