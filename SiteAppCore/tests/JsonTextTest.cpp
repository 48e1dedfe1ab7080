#include "SiteAppCore/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SiteAppCore;

TEST(JsonText, PrettyLayoutSortsKeysAndEscapesSlashes)
{
    const QJsonObject object{
        {QStringLiteral("zeta"), QJsonArray{1, 2.5}},
        {QStringLiteral("alpha"), QStringLiteral("https://a.example/")},
        {QStringLiteral("Mid"), QJsonObject{{QStringLiteral("b"), true}, {QStringLiteral("a"), QJsonValue()}}},
        {QStringLiteral("empty"), QJsonArray()},
        {QStringLiteral("none"), QJsonObject()},
        {QStringLiteral("big"), qint64(9007199254740993)},
    };
    const QByteArray expected = "{\n"
                                "  \"Mid\" : {\n"
                                "    \"a\" : null,\n"
                                "    \"b\" : true\n"
                                "  },\n"
                                "  \"alpha\" : \"https:\\/\\/a.example\\/\",\n"
                                "  \"big\" : 9007199254740993,\n"
                                "  \"empty\" : [],\n"
                                "  \"none\" : {},\n"
                                "  \"zeta\" : [\n"
                                "    1,\n"
                                "    2.5\n"
                                "  ]\n"
                                "}\n";
    EXPECT_EQ(JsonText::pretty(object), expected);
    EXPECT_EQ(JsonText::pretty(QStringLiteral("a/b"), JsonText::Slashes::plain), "\"a/b\"\n");
}

TEST(JsonText, PrettyRefusesNumbersThatAreNotFinite)
{
    for (const double number : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL}) {
        const QJsonObject object{{QStringLiteral("n"), QJsonArray{number}}};
        EXPECT_FALSE(JsonText::pretty(object).has_value()) << number;
    }
}

TEST(JsonText, StringLiteralEscapes)
{
    struct Case
    {
        const char *name;
        QString text;
        JsonText::Slashes slashes;
        QString literal;
    };
    const Case cases[] = {
        {"empty", QString(), JsonText::Slashes::escaped, QStringLiteral("\"\"")},
        {"quote and backslash", QStringLiteral("a\"b\\c"), JsonText::Slashes::plain,
         QStringLiteral("\"a\\\"b\\\\c\"")},
        {"slash escaped", QStringLiteral("a/b"), JsonText::Slashes::escaped, QStringLiteral("\"a\\/b\"")},
        {"slash plain", QStringLiteral("a/b"), JsonText::Slashes::plain, QStringLiteral("\"a/b\"")},
        {"short escapes", QStringLiteral("\b\f\n\r\t"), JsonText::Slashes::plain,
         QStringLiteral("\"\\b\\f\\n\\r\\t\"")},
        {"other controls", QString(QChar(0)) + QChar(0x1f), JsonText::Slashes::plain,
         QStringLiteral("\"\\u0000\\u001f\"")},
        {"unicode kept", QStringLiteral("é\u2028"), JsonText::Slashes::plain, QStringLiteral("\"é\u2028\"")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JsonText::stringLiteral(c.text, c.slashes), c.literal) << c.name;
}
