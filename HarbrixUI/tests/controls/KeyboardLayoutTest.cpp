/*
 * Checks that KeyboardLayout::character gives the text a key code types on a display's keyboard
 * layout, or nothing. With no display name, and with a name the test expects nothing to answer,
 * every answer is empty. On the test's own X server, two codes give "a" and "1", and three others
 * give nothing.
 */
#include "HarbrixUI/controls/KeyboardLayout.h"

#include "XServer.h"

#include <gtest/gtest.h>

using namespace HarbrixUI;

TEST(KeyboardLayout, WithoutADisplayNoCharacterIsKnown)
{
    EXPECT_EQ(KeyboardLayout::character(0x00, {}), std::nullopt);
    EXPECT_EQ(KeyboardLayout::character(0x00, ":987654"), std::nullopt);
}

TEST(KeyboardLayout, TellsTheCharacterOfAKeyOnTheDisplaysLayout)
{
    XServer server;
    SKIP_WHEN_MISSING(server.missing());
    EXPECT_EQ(KeyboardLayout::character(0x00, server.display()), QStringLiteral("a"));
    EXPECT_EQ(KeyboardLayout::character(0x12, server.display()), QStringLiteral("1"));
    EXPECT_EQ(KeyboardLayout::character(0x31, server.display()), std::nullopt);
    EXPECT_EQ(KeyboardLayout::character(0x24, server.display()), std::nullopt);
    EXPECT_EQ(KeyboardLayout::character(0x7FFF, server.display()), std::nullopt);
}
