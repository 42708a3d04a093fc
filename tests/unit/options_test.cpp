/*
 * Gives ParseOptions whole argument lists and checks that good ones fill the matching fields,
 * while bad ones yield no result and an err text holding an expected fragment.
 */
#include <gtest/gtest.h>

#include "platform/options.h"

namespace pt {

TEST(Options, GoodOptionsAreRead) {
    std::string err;
    auto o = ParseOptions({"--script", "-", "--seed", "7", "--screen", "1080x1920", "--dpi", "480", "--ads", "test",
                           "--store", "/tmp/x", "--levels", "d"},
                          err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(*o->script, "-");
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(*o->width, 1080);
    EXPECT_EQ(*o->height, 1920);
    EXPECT_FLOAT_EQ(*o->dpi, 480);
    EXPECT_EQ(*o->ads, "test");
    auto s = ParseOptions({"--screenshot", "a.png"}, err);
    ASSERT_TRUE(s);
    // A screenshot request turns window on by itself, with no other option given.
    EXPECT_TRUE(s->window);
}

TEST(Options, BadOptionsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* has;
    };
    // Among the values refused are a number with letters after it (12abc), a size with a zero
    // width (0x100 reads as 0 by 100) and one with three parts.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option"},
        {{"--script"}, "needs a value"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--screen", "750"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "750x1334x2"}, "--screen"},
        {{"--dpi", "nan"}, "--dpi"},
        {{"--dpi", "-5"}, "--dpi"},
        {{"--ads", "live"}, "--ads"},
        {{"--store", ""}, "--store"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string err;
        EXPECT_FALSE(ParseOptions(c.args, err)) << c.args[0];
        EXPECT_NE(err.find(c.has), std::string::npos) << err;
    }
}

}  // namespace pt
