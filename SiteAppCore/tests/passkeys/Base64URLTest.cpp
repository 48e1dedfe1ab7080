/*
 * Tests Base64URL, which encodes bytes in the URL-safe base64 alphabet, with '-' and '_' in place
 * of '+' and '/' and no '=' padding, and decodes that text back.
 */
#include "SiteAppCore/passkeys/Base64URL.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(Base64URL, EncodesWithoutPaddingInTheUrlAlphabet)
{
    EXPECT_EQ(Base64URL::encode({}), QString());
    EXPECT_EQ(Base64URL::encode("f"), QStringLiteral("Zg"));
    EXPECT_EQ(Base64URL::encode("fo"), QStringLiteral("Zm8"));
    EXPECT_EQ(Base64URL::encode("foo"), QStringLiteral("Zm9v"));
    EXPECT_EQ(Base64URL::encode(QByteArray::fromHex("fbff")), QStringLiteral("-_8"));
    // All 256 byte values round-trip, and the text never holds padding or the standard alphabet's
    // two symbols.
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every.append(char(i));
    const QString text = Base64URL::encode(every);
    EXPECT_FALSE(text.contains(u'=') || text.contains(u'+') || text.contains(u'/'));
    EXPECT_EQ(Base64URL::decode(text), every);
}

TEST(Base64URL, DecodesOnlyTheUrlAlphabet)
{
    // Up to two trailing '=' are tolerated, so "=" and "==" alone decode to empty but three are
    // too many. "Z" leaves 6 bits and "Zm9vY" 30 bits, neither a whole number of bytes.
    // Whitespace, '+', '/', '=' inside the text and non-Latin characters are refused.
    const struct
    {
        const char *text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"", QByteArray()},
        {"=", QByteArray()},
        {"==", QByteArray()},
        {"===", std::nullopt},
        {"Zg", QByteArray("f")},
        {"Zg==", QByteArray("f")},
        {"Zg===", std::nullopt},
        {"Zm8", QByteArray("fo")},
        {"Z", std::nullopt},
        {"Zm9vY", std::nullopt},
        {"-_8", QByteArray::fromHex("fbff")},
        {"+/8", std::nullopt},
        {"Zm 9v", std::nullopt},
        {"Zm9v\n", std::nullopt},
        {"Zm=9v", std::nullopt},
        {"Zm9v.", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Base64URL::decode(QString::fromLatin1(c.text)), c.bytes) << c.text;
    EXPECT_FALSE(Base64URL::decode(QStringLiteral("Zm\u00e99v")).has_value());
}
