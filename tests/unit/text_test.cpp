#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/text_util.h"

namespace pt {

TEST(Text, CharactersAreCodePointsAndStrayBytesCountAlone) {
    EXPECT_EQ(SplitChars("good"), (std::vector<std::string>{"g", "o", "o", "d"}));
    EXPECT_EQ(SplitChars("caf\xc3\xa9"), (std::vector<std::string>{"c", "a", "f", "\xc3\xa9"}));
    EXPECT_EQ(CharCount("\xff\xfe"), 2u);
    EXPECT_EQ(CharCount("\xe2\x82"), 2u);  // a cut-off sequence
    EXPECT_EQ(CharCount(""), 0u);
}

TEST(Text, CodePointsReadMalformedSequencesAsReplacements) {
    const struct {
        const char* bytes;
        std::vector<char32_t> want;
    } cases[] = {
        {"AZ", {'A', 'Z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x80\xA6", {0x2026}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},  // overlong '/'
        {"\xE2\x80", {0xFFFD, 0xFFFD}},  // cut short at the end
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a continuation missing in the middle
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xFF"
         "A",
         {0xFFFD, 'A'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePoints(c.bytes), c.want) << c.bytes;
        // The same rule as the level files' check: a replacement exactly where it refuses.
        EXPECT_EQ(IsValidUtf8(c.bytes), std::find(c.want.begin(), c.want.end(), 0xFFFD) == c.want.end()) << c.bytes;
    }
}

TEST(Text, CaseChangesOnlyTouchAsciiLetters) {
    EXPECT_EQ(ToUpper("bad-Good 1\xc3\xa9"), "BAD-GOOD 1\xc3\xa9");
    EXPECT_EQ(ToLower("GOOD-x"), "good-x");
}

TEST(Text, SplitKeepsEmptyPieces) {
    EXPECT_EQ(Split("a-b-c", '-'), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split("-", '-'), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Split("abc", '-'), (std::vector<std::string>{"abc"}));
}

// The options' and the driver's whole numbers: all of the text, in range, or refused with
// the target untouched.
TEST(Text, WholeNumbersFillTheTextAndTheirType) {
    struct Case {
        const char* text;
        bool ok;
        long long want;
    };
    for (const Case& c : {Case{"0", true, 0},
                          {"42", true, 42},
                          {"-7", true, -7},
                          {"007", true, 7},
                          {"2147483647", true, 2147483647},
                          {"-2147483648", true, -2147483648LL},
                          {"2147483648", false, 0},
                          {"", false, 0},
                          {"+1", false, 0},
                          {" 1", false, 0},
                          {"1 ", false, 0},
                          {"1x", false, 0},
                          {"0x10", false, 0},
                          {"1.5", false, 0},
                          {"-", false, 0}}) {
        std::int32_t v = 99;
        EXPECT_EQ(ParseWhole(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.want : 99) << '"' << c.text << '"';
    }
    std::uint64_t u = 0;
    EXPECT_TRUE(ParseWhole("18446744073709551615", u));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(ParseWhole("18446744073709551616", u));
    EXPECT_FALSE(ParseWhole("-1", u));
}

// printf is the reference: the helpers stand in for it where the browser's program has none.
TEST(Text, NumbersReadAsPrintfWritesThem) {
    struct Padded {
        long long v;
        int width;
    };
    for (const Padded& c : {Padded{0, 1},
                            {7, 2},
                            {12, 2},
                            {2027, 4},
                            {5, 4},
                            {-5, 3},
                            {-123, 2},
                            {123456, 3},
                            {std::numeric_limits<long long>::min(), 1},
                            {std::numeric_limits<long long>::max(), 25}}) {
        char want[64];
        std::snprintf(want, sizeof want, "%0*lld", c.width, c.v);
        EXPECT_EQ(PaddedNumber(c.v, c.width), want) << c.v << " in " << c.width;
    }
    for (int b = 0; b < 256; ++b) {
        char want[8];
        std::snprintf(want, sizeof want, "0x%02x", b);
        EXPECT_EQ(HexByte(static_cast<unsigned char>(b)), want);
    }
    // Coordinates as the page's state gives them: a sweep across signs and magnitudes, and
    // values just either side of a rounding step, and exact ties.
    std::vector<double> values{0.0,    -0.0, -0.001,  0.004999, 1.005, 2.675, 999.995, 1e10, -1e10,
                               1082.0, 0.1,  1.0 / 3, 0.125,    0.375, 2.5,   3.5,     -0.5, -2.5};
    for (int i = -2000; i <= 2000; ++i) values.push_back(i * 0.37 + i * i * 0.0013);
    for (double v : values)
        for (int places : {0, 1, 2}) {
            char want[64];
            std::snprintf(want, sizeof want, "%.*f", places, v);
            EXPECT_EQ(FixedNumber(v, places), want) << v << " to " << places;
        }
    EXPECT_EQ(FixedNumber(std::nan(""), 2), "nan");
    EXPECT_EQ(FixedNumber(-INFINITY, 2), "-inf");
    EXPECT_EQ(FixedNumber(1e300, 2), "9000000000000000000.00") << "past a long long: clamped, never undefined";
}

}  // namespace pt
