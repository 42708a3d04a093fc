// The window keeps one face per weight and resizes it for each text: a width measured after
// other sizes must be the width of a face opened at that size alone, and the widths it keeps
// must not outlive their size. SDL's offscreen video driver stands in for a display.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "offscreen.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/text_face.h"

namespace {

// A face of its own at one size: the width the text must have.
int ReferenceWidth(const std::string& file, const std::string& text, int px) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto face = pt::TextFace::Open(bytes.data(), bytes.size(), error);
    if (!face || !face->SetSize(px)) return -1;
    return face->Width(text);
}

std::string FontFile(const char* name) {
    const char* dir = std::getenv("PAIRTRACE_FONT_DIR");
    return std::string(dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu") + "/" + name;
}

}  // namespace

int main() {
    auto p = pt::test::OpenOffscreen();
    if (!p) return 77;
    int failures = 0;
    struct Case {
        const char* text;
        float size;
        bool bold;
    };
    // Sizes back and forth, both weights, texts seen before at another size.
    const std::vector<Case> cases{{"FIND THE OPPOSITE", 42, false},
                                  {"BAD", 88, true},
                                  {"O", 92.3f, true},
                                  {"FIND THE OPPOSITE", 88, false},
                                  {"GOOD", 42, true},
                                  {"BAD", 20, true},
                                  {"COINS 120", 42, false},
                                  {"O", 30, false},
                                  {"BAD", 88, true},
                                  {"FIND THE OPPOSITE", 42, false},
                                  {"WELL DONE!", 155.8f, true}};
    for (int round = 0; round < 2; ++round) {  // the second round answers from what is kept
        for (const Case& c : cases) {
            p->BeginFrame({24, 28, 44, 255});
            p->DrawTextLine({225, 400}, c.text, c.size + 3, {255, 255, 255, 255}, !c.bold);  // another size between
            p->Present();
            const float got = p->MeasureText(c.text, c.size, c.bold);
            const int want = ReferenceWidth(FontFile(c.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"), c.text,
                                            static_cast<int>(std::lround(c.size)));
            if (want < 0) {
                std::printf("SKIPPED: cannot open the reference font\n");
                return 77;
            }
            if (got != static_cast<float>(want)) {
                std::fprintf(stderr, "FAIL round %d: \"%s\" at %.1f%s measures %.1f, a face of its own %d\n", round,
                             c.text, c.size, c.bold ? " bold" : "", got, want);
                ++failures;
            }
        }
    }
    std::printf("text sizes: %zu widths measured twice between other sizes\n", cases.size());
    return failures == 0 ? 0 : 1;
}
