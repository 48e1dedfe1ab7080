/*
 * Pins down the exact bytes JsonText writes. pretty lays out a value with two-space indents, " : "
 * after keys, alphabetical keys and a final newline, or gives no value when a number has no JSON
 * form. stringLiteral quotes one string, with slashes escaped or plain.
 */
#include "SiteAppCore/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SiteAppCore;

// Covers the layout rules at once: nested and empty containers, null, true, a fraction and an
// address whose slashes come out as \/ by default.
TEST(JsonText, PrettyLayoutSortsKeysAndEscapesSlashes)
{
    // The integer 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so
    // the expected text shows whether pretty writes 64-bit integers exactly.
    const QJsonObject object{
        {QStringLiteral("zeta"), QJsonArray{1, 2.5}},
        {QStringLiteral("alpha"), QStringLiteral("https://a.example/")},
        {QStringLiteral("Mid"), QJsonObject{{QStringLiteral("b"), true}, {QStringLiteral("a"), QJsonValue()}}},
        {QStringLiteral("empty"), QJsonArray()},
        {QStringLiteral("none"), QJsonObject()},
        {QStringLiteral("big"), qint64(9007199254740993)},
    };
    const QByteArray expected = "{\n"
                                "  \"alpha\" : \"https:\\/\\/a.example\\/\",\n"
                                "  \"big\" : 9007199254740993,\n"
                                "  \"empty\" : [],\n"
                                "  \"Mid\" : {\n"
                                "    \"a\" : null,\n"
                                "    \"b\" : true\n"
                                "  },\n"
                                "  \"none\" : {},\n"
                                "  \"zeta\" : [\n"
                                "    1,\n"
                                "    2.5\n"
                                "  ]\n"
                                "}\n";
    EXPECT_EQ(JsonText::pretty(object), expected);
    // A bare string is laid out too, and it still ends in a newline.
    EXPECT_EQ(JsonText::pretty(QStringLiteral("a/b"), JsonText::Slashes::plain), "\"a/b\"\n");
}

// Sorting ignores case first, so startHidden follows starterVersion and a key sorts before its
// longer extensions; keys equal but for case fall back to a fixed order with capitals first.
TEST(JsonText, KeysAreInAlphabeticalOrder)
{
    struct Case
    {
        const char *name;
        QStringList keys;
        QStringList order;
    };
    const Case cases[] = {
        {"a capital letter sorts as its small one",
         {QStringLiteral("startHidden"), QStringLiteral("starterVersion"), QStringLiteral("starter")},
         {QStringLiteral("starter"), QStringLiteral("starterVersion"), QStringLiteral("startHidden")}},
        {"a shorter key before its longer one",
         {QStringLiteral("hideTitleBar"), QStringLiteral("hide"), QStringLiteral("height")},
         {QStringLiteral("height"), QStringLiteral("hide"), QStringLiteral("hideTitleBar")}},
        {"keys differing only in case keep a fixed order",
         {QStringLiteral("mid"), QStringLiteral("Mid"), QStringLiteral("MID")},
         {QStringLiteral("MID"), QStringLiteral("Mid"), QStringLiteral("mid")}},
    };
    for (const Case &c : cases) {
        QJsonObject object;
        for (const QString &key : c.keys)
            object.insert(key, true);
        // Each key goes on its own two-space line, with a comma after every entry but the last.
        QByteArray expected = "{\n";
        for (qsizetype i = 0; i < c.order.size(); ++i)
            expected += "  \"" + c.order.at(i).toUtf8() + "\" : true" + (i + 1 < c.order.size() ? ",\n" : "\n");
        expected += "}\n";
        EXPECT_EQ(JsonText::pretty(object), expected) << c.name;
    }
}

// NaN and both infinities have no JSON spelling, so pretty returns no value even when the number
// sits inside an array.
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
