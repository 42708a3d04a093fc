// The window itself: SDL started for video only, the window and its renderer, the clock
// and wake-ups, the date, links, the clipboard and the window's geometry. Its sound, its
// drawing and its text have files of their own (sdl_audio, sdl_draw, sdl_text).
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL_syswm.h>

#include "platform/sdl/qr_code.h"
#include "platform/sdl/sdl_probe.h"

namespace pt {

namespace {

// SDL's events and video, and only them: joystick, haptic and controller start-up is slow
// and idle. False (with `noDisplay` when there is no display to open) when SDL cannot start.
bool StartVideo(std::string& error, bool& noDisplay) {
    SDL_SetHint(SDL_HINT_APP_NAME, "pairtrace");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "pairtrace");
    // SDL's input-method probe asks the session bus for IBus or Fcitx. With no bus to ask,
    // D-Bus would start one (dbus-launch: a fork and an exec, some 10 ms before the first
    // frame); the window reads keys, not composed text, so then it asks none. The variable
    // goes again once SDL is up: nothing the window starts inherits it.
    const bool noBus = !probe::HasSessionBus();
    if (noBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (noBus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (started != 0) {
        error = SDL_GetError();
        noDisplay = true;
        return false;
    }
    // With no display SDL falls back to drivers that show nothing; only take one if asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && *asked)) {
        error = "no display found (SDL offers only its " + driver + " video driver)";
        noDisplay = true;
        SDL_Quit();
        return false;
    }
    return true;
}

// The window's size in points: as asked, shrunk to fit a smaller display, shape kept.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    const float room = std::min(usable.w * 0.95f / w, usable.h * 0.92f / h);
    if (room < 1) {
        w = std::max(1, static_cast<int>(w * room));
        h = std::max(1, static_cast<int>(h * room));
    }
}

// Which renderer: PAIRTRACE_RENDERER=software or accelerated decides; SDL_RENDER_DRIVER
// is SDL's own choice; otherwise software without a GPU. `checkGl`: an accelerated one is
// to be looked at for a software GL behind it.
bool WantSoftware(bool& checkGl) {
    const char* forced = std::getenv("PAIRTRACE_RENDERER");
    const char* sdlDriver = std::getenv("SDL_RENDER_DRIVER");
    checkGl = false;
    if (forced && *forced) return std::strcmp(forced, "software") == 0;
    if (sdlDriver && *sdlDriver) return false;
    checkGl = true;
    return !probe::HasGpu();
}

// An accelerated renderer, unless it turns out to be GL drawn in software.
SDL_Renderer* AcceleratedRenderer(SDL_Window* window, bool checkGl) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (r && checkGl && SDL_GetRendererInfo(r, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0 &&
        probe::GlIsSoftware()) {
        SDL_DestroyRenderer(r);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return nullptr;
    }
    return r;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowConfig& cfg, std::unique_ptr<StoreBackend> store,
                                               std::string& error, bool& noDisplay) {
    noDisplay = false;
    if (!StartVideo(error, noDisplay)) return nullptr;
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->store_ = std::move(store);
    p->frameStats_ = probe::Truthy(std::getenv("PAIRTRACE_FRAME_STATS"));
    p->keepFrames_ = !probe::Truthy(std::getenv("PAIRTRACE_FULL_REDRAW"));
    if (!p->OpenFonts(error) || !p->CreateWindowAndRenderer(cfg, error, noDisplay)) return nullptr;
    p->UpdateSize();
    if (p->frameStats_) p->ReportPlace();
    p->clockStart_ = SDL_GetPerformanceCounter();
    p->clockFreq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    p->wakeEvent_ = SDL_RegisterEvents(1);
    // The sound device opens after the first frame (see Present); with none it never does.
    if (!probe::MayHaveSoundDevice()) p->audioNote_ = "no sound: no sound server or sound card found";
    return p;
}

bool SdlPlatform::CreateWindowAndRenderer(const WindowConfig& cfg, std::string& error, bool& noDisplay) {
    int w = cfg.width, h = cfg.height;
    if (cfg.fitToDisplay) FitToDisplay(w, h);
    bool checkGl = false;
    const bool software = WantSoftware(checkGl);
    // Set before the window exists, so that its surface does not go through GL either.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        noDisplay = true;
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    SDL_SetWindowMaximumSize(window_, kMaxPixels, kMaxPixels);
    if (!software) renderer_ = AcceleratedRenderer(window_, checkGl);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    direct_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr && std::strcmp(info.name, "software") == 0;
    return true;
}

// Where the window is, for tools that drive it with a synthetic mouse, and the window
// system's own id, for tools that resize it from outside (X11 only).
void SdlPlatform::ReportPlace() const {
    int x = 0, y = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    unsigned long xid = 0;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11)
        xid = static_cast<unsigned long>(wm.info.x11.window);
    std::fprintf(stderr, "window at %d,%d size %dx%d pixels %dx%d renderer %s id 0x%lx\n", x, y, ww, wh, pixelW_,
                 pixelH_, info.name ? info.name : "?", xid);
}

SdlPlatform::~SdlPlatform() {
    if (audioThread_.joinable()) audioThread_.join();
    if (!audioAdopted_ && audioDone_.load(std::memory_order_acquire)) audio_ = opened_.device;
    BeginAudioClose();
    // The window goes at once, whatever the sound device does.
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, cs] : corners_)
        for (SDL_Texture* t : cs.tex) SDL_DestroyTexture(t);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (frameStats_) std::fprintf(stderr, "frames: %llu\n", frames);
    if (FinishAudioClose(0.05)) {
        SDL_Quit();
        return;
    }
    // Still waiting on the sound server: the process is ending, and the server drops the
    // stream when its connection closes. SDL's audio is left as it is, the rest shut down.
    closer_.detach();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ---- clock, wake-ups, URLs ----

double SdlPlatform::RealNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) / clockFreq_;
}

double SdlPlatform::Now() { return manualClock_ ? manualClock_->time() : RealNow(); }

void SdlPlatform::WakeFromOtherThread() {
    SDL_Event ev{};
    ev.type = wakeEvent_;
    SDL_PushEvent(&ev);  // thread-safe; wakes SDL_WaitEvent
}

LocalDate SdlPlatform::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0 && log_) log_->Warning("cannot open " + url + ": " + SDL_GetError());
}

void SdlPlatform::MakeQr(const std::string& text, QrAnswer done) { done(MakeQrModules(text)); }

void SdlPlatform::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0 && log_) log_->Warning(std::string("cannot copy: ") + SDL_GetError());
}

void SdlPlatform::GetClipboardText(ClipboardAnswer done) {
    std::optional<std::string> text;
    if (SDL_HasClipboardText()) {
        if (char* t = SDL_GetClipboardText()) {
            text = std::string(t);
            SDL_free(t);
        }
    }
    done(std::move(text));
}

// ---- geometry ----

bool SdlPlatform::UpdateSize() {
    // The software renderer answers from the window's size here without making its surface.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    const bool wasOversize = oversize_;
    oversize_ = w > kMaxPixels || h > kMaxPixels;
    if (oversize_ && !wasOversize) {
        // Asked back within the limit; until the window system obliges, nothing is drawn.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const double fit = std::min(1.0, std::min(static_cast<double>(kMaxPixels) / std::max(1, w),
                                                  static_cast<double>(kMaxPixels) / std::max(1, h)));
        SDL_SetWindowSize(window_, std::max(1, static_cast<int>(ww * fit)), std::max(1, static_cast<int>(wh * fit)));
        if (log_)
            log_->Warning("the window was made larger than " + std::to_string(kMaxPixels) + "x" +
                          std::to_string(kMaxPixels) + " pixels; drawing stops until it is smaller");
    }
    w = std::clamp(w, 1, kMaxPixels);
    h = std::clamp(h, 1, kMaxPixels);
    const bool changed = w != pixelW_ || h != pixelH_;
    pixelW_ = w;
    pixelH_ = h;
    return changed;
}

float SdlPlatform::dpi() const {
    float d = 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayDPI(display, &d, nullptr, nullptr) == 0 && std::isfinite(d) && d > 1) return d;
    return 160.f;
}

Vec2 SdlPlatform::WindowToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(pixelW_) / ww : 1.f;
    const float sy = wh > 0 ? static_cast<float>(pixelH_) / wh : 1.f;
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

Vec2 SdlPlatform::TouchToScreen(float nx, float ny) const {
    return {nx * static_cast<float>(pixelW_), (1.f - ny) * static_cast<float>(pixelH_)};
}

}  // namespace pt
