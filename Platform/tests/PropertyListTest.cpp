#include "Platform/PropertyList.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Platform;

TEST(PropertyList, XmlAndBinaryRoundTripEveryKind)
{
    const QVariantMap source{
        {QStringLiteral("text"), QStringLiteral("Grüße")},
        {QStringLiteral("number"), qint64(42)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("flag"), true},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDateTime(QDate(2024, 2, 29), QTime(12, 30, 5), Qt::UTC)},
        {QStringLiteral("list"), QVariantList{QStringLiteral("a"), qint64(1)}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}}},
    };
    for (const QByteArray &data : {PropertyList::toXml(source), PropertyList::toBinary(source)}) {
        const auto back = PropertyList::parseDictionary(data);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, source);
    }
}

TEST(PropertyList, RejectsWhatIsNoDictionary)
{
    EXPECT_FALSE(PropertyList::parseDictionary(QByteArray()).has_value());
    EXPECT_FALSE(PropertyList::parseDictionary("not a plist").has_value());
    EXPECT_FALSE(PropertyList::parseDictionary(PropertyList::toXml(QVariantList{1, 2})).has_value());
    EXPECT_FALSE(PropertyList::readDictionary(QStringLiteral("/nonexistent/Info.plist")).has_value());
}
