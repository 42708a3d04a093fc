// A text far wider than the screen is drawn cut to the screen's width: memory follows the
// screen, not the text (a 4 MB word once took gigabytes as one surface). SDL's offscreen
// video driver stands in for a display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "offscreen.h"
#include "platform/sdl/sdl_platform.h"

namespace {

long PeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

}  // namespace

int main() {
    auto p = pt::test::OpenOffscreen();
    if (!p) return 77;
    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::fprintf(stderr, "FAIL %s\n", what.c_str());
            ++failures;
        }
    };
    // A first frame with a short text, so fonts and the frame are counted before.
    p->BeginFrame({24, 28, 44, 255});
    p->DrawTextLine({225, 400}, "BAD", 60, {255, 255, 255, 255}, true);
    p->Present();
    const long before = PeakRssMb();

    const std::string word(4'000'000, 'W');
    const auto t0 = std::chrono::steady_clock::now();
    const float width = p->MeasureText(word, 60, true);
    p->BeginFrame({24, 28, 44, 255});
    p->DrawTextLine({225, 400}, word, 60, {255, 255, 255, 255}, true);
    p->DrawTextLine({225, 300}, word + "\xC3\xA9", 60, {255, 255, 255, 255}, false);
    p->Present();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long after = PeakRssMb();

    // The layout must still learn that it does not fit: far wider than the screen.
    expect(width > 100.f * static_cast<float>(p->pixelWidth()), "the 4 MB word measures " + std::to_string(width));
    // A 450-pixel-wide line of 60-pixel text is well under a megabyte; the whole word would be
    // some 4e6 x 45 px x 70 px x 4 bytes.
    expect(after - before <= 32, "peak RSS grew by " + std::to_string(after - before) + " MB");
    expect(p->CaptureFrame("/dev/null") || p->captureError().find("write") != std::string::npos,
           "the frame can be read back: " + p->captureError());
    std::printf("long text: a 4 MB word measured and drawn twice in %.2f s; peak RSS %ld MB -> %ld MB\n", secs, before,
                after);
    return failures == 0 ? 0 : 1;
}
