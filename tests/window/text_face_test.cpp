// The window's text on FreeType alone: kerning, the capitals on their rows, no ink lost at
// the box's edges, and odd texts drawn safely.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/text_face.h"

namespace {

class TextFaceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* dir = std::getenv("PAIRTRACE_FONT_DIR");
        const std::string file = std::string(dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu") + "/" + GetParam();
        std::ifstream in(file, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes_.empty()) << "cannot read " << file;
        std::string error;
        face_ = pt::TextFace::Open(bytes_.data(), bytes_.size(), error);
        ASSERT_TRUE(face_) << error;
    }
    long Ink(const std::string& text) {
        long sum = 0;
        for (uint8_t a : face_->Render(text).alpha) sum += a;
        return sum;
    }
    std::string bytes_;
    std::unique_ptr<pt::TextFace> face_;
};

TEST_P(TextFaceTest, PairsAreKernedAsTheFontSays) {
    for (int px : {20, 42, 88}) {
        ASSERT_TRUE(face_->SetSize(px));
        // DejaVu pulls these capitals together; unkerned they would be the sum of their widths.
        for (const char* pair : {"AV", "LT", "TA"}) {
            const std::string a(1, pair[0]), b(1, pair[1]);
            EXPECT_LT(face_->Width(pair), face_->Width(a) + face_->Width(b)) << pair << " at " << px;
        }
        // No kerning between O and H.
        EXPECT_EQ(face_->Width("OH"), face_->Width("O") + face_->Width("H")) << px;
    }
}

TEST_P(TextFaceTest, CapitalsSitOnTheBaselineAndReachTheCapHeight) {
    for (int px : {12, 42, 155}) {
        ASSERT_TRUE(face_->SetSize(px));
        const pt::TextCoverage c = face_->Render("HEH");
        ASSERT_EQ(c.w, face_->Width("HEH"));
        ASSERT_EQ(c.h, face_->ascent() - face_->descent());
        int top = -1, bottom = -1;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (c.alpha[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)] > 0) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        // Flat-topped capitals: their ink spans the rows from the cap height to the baseline.
        EXPECT_EQ(top, face_->ascent() - face_->capHeight()) << px;
        EXPECT_EQ(bottom, face_->ascent() - 1) << px;
    }
}

TEST_P(TextFaceTest, InkPastThePenIsInsideTheBox) {
    ASSERT_TRUE(face_->SetSize(64));
    // Glyphs apart from each other keep all their ink in a line: a box that cut the j's hook
    // left of the pen, or an italic-like overhang on the right, would lose some.
    for (const char* line : {"j j", "jA", "f j f", "W Q y"}) {
        long apart = 0;
        for (char ch : std::string(line))
            if (ch != ' ') apart += Ink(std::string(1, ch));
        EXPECT_EQ(Ink(line), apart) << line;
    }
    EXPECT_GT(face_->Width("j"), 0);
}

TEST_P(TextFaceTest, EmptyOddAndMissingTextsAreSafe) {
    ASSERT_TRUE(face_->SetSize(30));
    EXPECT_EQ(face_->Width(""), 0);
    EXPECT_EQ(face_->Render("").w, 0);
    // Bad UTF-8 and a character the font lacks: drawn as boxes, never read past the text.
    const std::string odd = std::string("A\xC3") + "\xFF" + "\xF0\x9F" + "\xF3\xA0\x80\x81" + "Z";
    const pt::TextCoverage c = face_->Render(odd);
    EXPECT_EQ(c.w, face_->Width(odd));
    EXPECT_GT(c.w, face_->Width("AZ"));
    EXPECT_FALSE(face_->SetSize(0));
    EXPECT_FALSE(face_->SetSize(1001));
    EXPECT_EQ(face_->size(), 30);  // a refused size leaves the face as it was
}

INSTANTIATE_TEST_SUITE_P(Weights, TextFaceTest, ::testing::Values("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"));

}  // namespace
