/*
 * Measures one line of UTF-8 text and turns it into 8-bit coverage through a FreeType face.
 * SetSize has to succeed before Width or Render, because it fixes the glyph scale and the line
 * metrics they read. Both go through Layout: Width keeps only the box, while Render walks the text
 * once to size the buffer and again to fill it. Positions stay in 26.6 fixed point, 64 units to a
 * pixel, until a bitmap or a box edge needs whole pixels.
 */
#include "platform/sdl/text_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/text_util.h"

namespace pt {

namespace {

// Light hinting fits outlines to the pixel grid vertically only: capitals keep crisp tops
// and baselines, and widths stay close to the design.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// The mask rounds towards minus infinity before the exact division: -70 becomes -128, then -2,
// where plain -70 / 64 would give -1.
int Floor26(FT_Pos v) { return static_cast<int>((v & -64) / 64); }
int Ceil26(FT_Pos v) { return static_cast<int>(((v + 63) & -64) / 64); }

}  // namespace

struct TextFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first: closing the library also frees its faces, so the reverse order would
    // free this one twice. The null checks cover an Open that stopped halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

TextFace::TextFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
TextFace::~TextFace() = default;

std::unique_ptr<TextFace> TextFace::Open(const void* data, size_t size, std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        error = "FreeType cannot start";
        return nullptr;
    }
    if (FT_New_Memory_Face(impl->library, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), 0,
                           &impl->face) != 0) {
        error = "FreeType cannot read it";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(impl->face)) {
        error = "it has no outlines to scale";
        return nullptr;
    }
    return std::unique_ptr<TextFace>(new TextFace(std::move(impl)));
}

bool TextFace::SetSize(int px) {
    if (px < 1 || px > 1000) return false;
    if (px == px_) return true;
    FT_Face face = impl_->face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    // Recorded only once FreeType accepts the size, so a refused one is not mistaken for current
    // on the next call.
    px_ = px;
    const FT_Fixed scale = face->size->metrics.y_scale;
    ascent_ = Ceil26(FT_MulFix(face->ascender, scale));
    descent_ = Floor26(FT_MulFix(face->descender, scale));
    // Fallback of 70% of the size, 14 for 20 px, kept when the font has no H or it fails to load.
    capHeight_ = px * 7 / 10;
    const FT_UInt h = FT_Get_Char_Index(face, 'H');
    if (h != 0 && FT_Load_Glyph(face, h, kLoadFlags) == 0) capHeight_ = Ceil26(face->glyph->metrics.horiBearingY);
    return true;
}

TextFace::Box TextFace::Layout(const std::string& utf8, TextCoverage* out, int shift) {
    FT_Face face = impl_->face;
    const bool kerning = FT_HAS_KERNING(face);
    // Pen and ink in 26.6 pixels; the box starts at the pen's start or the first ink left of it.
    FT_Pos pen = 0, left = 0, right = 0;
    FT_UInt previous = 0;
    for (char32_t cp : CodePoints(utf8)) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        // Glyph 0 is the font's missing-glyph mark, so no pair with it is kerned.
        if (kerning && previous != 0 && glyph != 0) {
            FT_Vector k{0, 0};
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
        }
        previous = glyph;
        if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Pos inkLeft = pen + slot->metrics.horiBearingX;
        left = std::min(left, inkLeft);
        right = std::max(right, inkLeft + slot->metrics.width);
        if (out && slot->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bm = slot->bitmap;
            // Adding 32, half a pixel, rounds the pen to the nearest pixel: 100 (1.56 px) gives
            // 132, then 2.
            const int x0 = Floor26(pen + 32) + slot->bitmap_left + shift;
            const int y0 = ascent_ - slot->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const int y = y0 + static_cast<int>(r);
                if (y < 0 || y >= out->h) continue;
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                uint8_t* dst = out->alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(out->w);
                for (unsigned c = 0; c < bm.width; ++c) {
                    const int x = x0 + static_cast<int>(c);
                    if (x < 0 || x >= out->w) continue;
                    dst[x] = std::max(dst[x], src[c]);  // where glyphs overlap, the fuller coverage
                }
            }
        }
        pen += slot->advance.x;
    }
    right = std::max(right, pen);
    return {Floor26(left), Ceil26(right) - Floor26(left)};
}

int TextFace::Width(const std::string& utf8) { return Layout(utf8, nullptr, 0).width; }

TextCoverage TextFace::Render(const std::string& utf8) {
    TextCoverage c;
    const Box box = Layout(utf8, nullptr, 0);
    c.w = box.width;
    c.h = std::max(1, ascent_ - descent_);
    if (c.w <= 0) return c;
    c.alpha.assign(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), 0);
    // Moves the leftmost ink to column 0: a left of -2 shifts every glyph 2 pixels right.
    Layout(utf8, &c, -box.left);
    return c;
}

}  // namespace pt
