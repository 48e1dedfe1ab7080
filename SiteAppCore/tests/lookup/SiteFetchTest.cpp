/*
 * Checks that a response's header lookup ignores letter case, gives the first of two fields that
 * differ only in case, and gives nothing for an absent field.
 */
#include "SiteAppCore/lookup/SiteFetch.h"

#include <gtest/gtest.h>

using namespace SiteAppCore;

TEST(SiteFetch, HeaderFieldsAreFoundWithoutRegardToCase)
{
    SiteFetch::Response response;
    response.headerFields = {{"content-type", "text/html"}, {"Content-Type", "image/png"}, {"X-Other", "1"}};

    EXPECT_EQ(response.headerField("CONTENT-TYPE"), QByteArray("text/html"));
    EXPECT_EQ(response.headerField("x-other"), QByteArray("1"));
    EXPECT_FALSE(response.headerField("Content-Length").has_value());
}
