// The seam on SDL2: a window with a 2D renderer, FreeType text, a mixed click sound.
// sdl_platform.cpp opens it; its sound, drawing and text are in sdl_audio.cpp,
// sdl_draw.cpp and sdl_text.cpp.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/platform.h"
#include "platform/sdl/click_sound.h"
#include "platform/sdl/text_face.h"

namespace pt {

struct WindowConfig {
    int width = 450, height = 800;  // in window points; the drawable may be denser
    bool fitToDisplay = true;  // shrink, keeping the shape, when the display is smaller
    std::string title = "pairtrace";
};

class SdlPlatform final : public Platform {
public:
    // Opens SDL, the fonts, the window and (if there is one) the sound device. On failure
    // returns null, `error` says why and `noDisplay` tells a missing display from the rest.
    static std::unique_ptr<SdlPlatform> Open(const WindowConfig& cfg, std::unique_ptr<StoreBackend> store,
                                             std::string& error, bool& noDisplay);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void BeginFrame(Color clear) override;
    void FillRoundRect(const Rect& r, float radius, Color c) override;
    void DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) override;
    float MeasureText(const std::string& utf8, float size, bool bold) override;
    void DrawPolyline(const Vec2* points, int count, float width, Color c) override;
    void Present() override;
    bool KeepsFrame() const override;
    void SetClip(const Rect* r) override;

    double Now() override;
    void WakeAt(double t) override { wakeAt_ = t; }
    void WakeFromOtherThread() override;
    void PlayClick() override;
    unsigned long long ClicksPlayed() const override { return clicks; }
    void OpenURL(const std::string& url) override;
    LocalDate Today() override;
    StoreBackend& Store() override { return *store_; }
    void SetClipboardText(const std::string& text) override;
    void GetClipboardText(ClipboardAnswer done) override;
    void MakeQr(const std::string& text, QrAnswer done) override;

    // With a script the driver owns time: Now() then reads the engine's clock.
    void FollowEngineClock(const Engine* e) { manualClock_ = e; }
    double RealNow() const;
    void SetLog(Log* log) { log_ = log; }

    SDL_Window* window() const { return window_; }
    // Re-reads the drawable's size in pixels; true when it changed. A window pushed past
    // kMaxPixels (a window manager or a tool ignoring the maximum size) is asked back and
    // not drawn until it is: SDL's software framebuffer overflows near 23170x23170.
    bool UpdateSize();
    static constexpr int kMaxPixels = 8192;
    bool oversize() const { return oversize_; }
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    float dpi() const;
    // A point in window coordinates (top-left origin, points) in engine pixels (bottom-left, y up).
    Vec2 WindowToScreen(float x, float y) const;
    // Normalised touch coordinates in engine pixels.
    Vec2 TouchToScreen(float nx, float ny) const;

    std::uint32_t wakeEventType() const { return wakeEvent_; }
    double wakeAt() const { return wakeAt_; }
    // Sound: the device pauses once the last click has ended and closes a little later, so
    // an idle game costs nothing.
    double AudioIdleAt() const { return audioPlaying_ ? audioIdleAt_ : audioClosesAt_; }
    // Takes over the device once it is open, and puts it to sleep after the last click.
    void ServiceAudio();
    // Closes the device a while after its last click (see kAudioHoldSeconds).
    void CloseIdleAudio();
    void BeginAudioClose();
    // True once the device is closed; false if it is still closing after `waitSeconds`.
    bool FinishAudioClose(double waitSeconds);
    const std::string& audioNote() const { return audioNote_; }

    // The next Present also writes the frame to a PNG file.
    void CaptureNextPresent(const std::string& path) {
        capturePath_ = path;
        captureError_.clear();
    }
    // Writes the frame on screen now (the kept one) to a PNG file; false if there is none.
    bool CaptureFrame(const std::string& path);
    bool captureFailed() const { return !captureError_.empty(); }
    const std::string& captureError() const { return captureError_; }

    unsigned long long clicks = 0;
    unsigned long long frames = 0;

private:
    SdlPlatform() = default;
    // The steps of Open: the two faces (sdl_text.cpp), the window with its renderer, and
    // with PAIRTRACE_FRAME_STATS where it is, on stderr.
    bool OpenFonts(std::string& error);
    bool CreateWindowAndRenderer(const WindowConfig& cfg, std::string& error, bool& noDisplay);
    void ReportPlace() const;
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float top = 0;  // from the texture's top to the capitals' middle
        int cutFor = 0;  // the screen width the text was cut to fit, or 0 when drawn whole
        std::list<std::string>::iterator lru;
    };
    // Texts longer than this are drawn and measured from their first bytes only: no screen
    // shows more of one line, and a text's surface is as wide as the whole text.
    static constexpr size_t kMaxTextBytes = 4096;
    // The part of a text that fits the screen's width, with an ellipsis where it was cut.
    std::string FitToScreen(TextFace& face, const std::string& utf8, bool& cut);
    struct Corners {
        SDL_Texture* tex[4] = {};  // top-left, top-right, bottom-right, bottom-left
    };
    Corners* CornersFor(int radius);
    // The weight's face, set to the size's whole pixels; null if it cannot take them.
    TextFace* FaceFor(float size, bool bold);
    TextEntry* TextFor(const std::string& utf8, float size, bool bold);
    void FillConvex(const std::vector<SDL_FPoint>& in, Color c);
    void StartAudio();
    void AdoptAudio();
    void StartClick();
    void WritePendingCapture();
    bool WriteCapture(const std::string& path);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Frames are drawn here and copied to the window, so the last one is kept and a change
    // redraws only its area. PAIRTRACE_FULL_REDRAW=1 asks for whole frames (to compare).
    SDL_Texture* frame_ = nullptr;
    // SDL's software renderer draws into the window's own surface, which keeps its pixels
    // from one present to the next until the window is resized: no frame texture, and no
    // copy of the whole window per frame.
    bool direct_ = false;
    int frameW_ = 0, frameH_ = 0;
    bool frameValid_ = false;
    bool keepFrames_ = true;
    bool hasClip_ = false;
    SDL_Rect clip_{};
    std::unique_ptr<StoreBackend> store_;
    int pixelW_ = 0, pixelH_ = 0;
    bool oversize_ = false;

    std::string fontFiles_[2];  // regular, bold; the files read whole, fonts read from memory
    std::unique_ptr<TextFace> faces_[2];  // regular, bold; opened with the window
    // Widths by the same key as texts_: a layout measures the same texts every frame, and a
    // measure at another size than the face's last one would resize it.
    std::unordered_map<std::string, float> widths_;
    static constexpr size_t kMaxWidths = 4096;
    std::unordered_map<std::string, TextEntry> texts_;
    std::list<std::string> textLru_;  // most recent first
    static constexpr size_t kMaxTexts = 384;
    std::map<int, Corners> corners_;  // by radius in pixels
    static constexpr size_t kMaxCorners = 64;

    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;

    std::uint64_t clockStart_ = 0;
    double clockFreq_ = 1;
    const Engine* manualClock_ = nullptr;
    double wakeAt_ = -1;
    std::uint32_t wakeEvent_ = 0;
    Log* log_ = nullptr;

    SDL_AudioDeviceID audio_ = 0;
    std::unique_ptr<ClickMixer> mixer_;
    int sampleRate_ = 0;
    bool audioPlaying_ = false;
    double audioIdleAt_ = -1;
    // Clicks within this long of the last one find the device open and sound at once.
    static constexpr double kAudioHoldSeconds = 2.0;
    double audioClosesAt_ = -1;
    std::string audioNote_;
    // The device is opened on audioThread_; opened_ is its result once audioDone_ is set.
    struct OpenedAudio {
        SDL_AudioDeviceID device = 0;
        int rate = 0;
        std::string note;
    };
    std::thread audioThread_;
    std::atomic<bool> audioDone_{false};
    OpenedAudio opened_;
    bool audioStarted_ = false;
    bool audioAdopted_ = false;
    // The thread closing the last device, and whether it is done.
    std::thread closer_;
    std::shared_ptr<std::atomic<bool>> closerDone_;
    bool clickWaiting_ = false;
    double clickWaitingAt_ = 0;

    std::string capturePath_;
    std::string captureError_;
    bool frameStats_ = false;
};

}  // namespace pt
