#pragma once
// One line of text laid out and drawn with FreeType alone: no shaping engine, so the window
// does not load HarfBuzz and GLib for capitals and digits. A face is opened once per weight
// and resized for each text; glyphs are hinted lightly (outlines fitted vertically only) and
// kerned from the font's kerning table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pt {

// White text as coverage, a byte per pixel, rows from the top: the baseline lies `ascent`
// rows down.
struct TextCoverage {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

class TextFace {
public:
    // The font file's bytes stay the caller's and must outlive the face.
    static std::unique_ptr<TextFace> Open(const void* data, size_t size, std::string& error);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // Pixel size of the em square, 1 to 1000; false if the font cannot take it.
    bool SetSize(int px);
    int size() const { return px_; }
    // At the current size, in whole pixels: baseline to the top and bottom of a line, and
    // the height of a capital H's ink.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const { return capHeight_; }

    // Width of the line's box (its advances and any ink past them), in pixels. Bad UTF-8
    // reads as replacement characters.
    int Width(const std::string& utf8);
    // The line drawn into a box of Width() by ascent() - descent().
    TextCoverage Render(const std::string& utf8);

private:
    struct Impl;
    explicit TextFace(std::unique_ptr<Impl> impl);
    // The line's box: its left edge from the pen's start (0, or less where ink starts
    // before it) and its width.
    struct Box {
        int left = 0, width = 0;
    };
    // Walks the line's glyphs; with `out`, also draws them there, `shift` pixels right.
    Box Layout(const std::string& utf8, TextCoverage* out, int shift);

    std::unique_ptr<Impl> impl_;
    int px_ = 0;
    int ascent_ = 0, descent_ = 0, capHeight_ = 0;
};

}  // namespace pt
