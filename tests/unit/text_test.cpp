#include <gtest/gtest.h>

#include "engine/text_util.h"

namespace pt {

TEST(Text, CharactersAreCodePointsAndStrayBytesCountAlone) {
    EXPECT_EQ(SplitChars("good"), (std::vector<std::string>{"g", "o", "o", "d"}));
    EXPECT_EQ(SplitChars("caf\xc3\xa9"), (std::vector<std::string>{"c", "a", "f", "\xc3\xa9"}));
    EXPECT_EQ(CharCount("\xff\xfe"), 2u);
    EXPECT_EQ(CharCount("\xe2\x82"), 2u);  // a cut-off sequence
    EXPECT_EQ(CharCount(""), 0u);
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

}  // namespace pt
