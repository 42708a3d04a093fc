#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_syswm.h>

#include "platform/sdl/png_write.h"

namespace pt {

namespace {

constexpr float kPi = 3.14159265f;

// Debian's fonts-dejavu-core puts them here; other layouts are tried too.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                 "/usr/share/fonts/TTF", "/usr/local/share/fonts"};
const char* const kFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Mapped, not read: only the pages FreeType reads (its tables and the glyphs drawn) become
// resident, some 1.2 MB less than the two whole files; a read would cost the same time.
bool MapFile(const std::string& path, MappedFont& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* at = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (1 << 30))
        at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return false;
    out.Reset(static_cast<const char*>(at), static_cast<size_t>(st.st_size));
    return true;
}

bool LoadFonts(MappedFont (&fonts)[2], std::string& error) {
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("PAIRTRACE_FONT_DIR"); d && *d) dirs.emplace_back(d);
    for (const char* d : kFontDirs) dirs.emplace_back(d);
    for (int i = 0; i < 2; ++i) {
        bool found = false;
        for (const auto& d : dirs)
            if (MapFile(d + "/" + kFontFiles[i], fonts[i])) {
                found = true;
                break;
            }
        if (!found) {
            std::string where;
            for (const auto& d : dirs) where += (where.empty() ? "" : ", ") + d;
            error = std::string("cannot find the font ") + kFontFiles[i] + " (looked in " + where +
                    "); install the package fonts-dejavu-core or set PAIRTRACE_FONT_DIR";
            return false;
        }
    }
    return true;
}

}  // namespace

MappedFont::~MappedFont() { Reset(nullptr, 0); }

void MappedFont::Reset(const char* data, size_t size) {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    data_ = data;
    size_ = size;
}

namespace {

SDL_Color ToSdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

void AudioCallback(void* user, Uint8* stream, int len) {
    static_cast<ClickMixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool DirHas(const char* dir, const char* prefix) {
    DIR* d = ::opendir(dir);
    if (!d) return false;
    bool found = false;
    const size_t n = std::strlen(prefix);
    while (const dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, prefix, n) == 0) {
            found = true;
            break;
        }
    ::closedir(d);
    return found;
}

bool Truthy(const char* v) { return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0; }

// Without a sound server or a sound card there is nothing to open, and trying costs
// ALSA's complaints on stderr and SDL's device thread. A driver named in SDL_AUDIODRIVER
// (dummy, disk) is always tried.
bool MayHaveSoundDevice() {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* s = std::getenv("PULSE_SERVER"); s && *s) return true;
    std::string run;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        run = x;
    else
        run = "/run/user/" + std::to_string(::getuid());
    if (Exists(run + "/pulse/native") || Exists(run + "/pipewire-0") || Exists("/run/pulse/native")) return true;
    return DirHas("/dev/snd", "pcmC") || Exists("/dev/dsp");
}

// A session bus that D-Bus finds without starting one.
bool HasSessionBus() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* x = std::getenv("XDG_RUNTIME_DIR");
    return Exists((x && *x ? std::string(x) : "/run/user/" + std::to_string(::getuid())) + "/bus");
}

// A GPU the window can draw with. Without one, Mesa's GL is llvmpipe: LLVM, a thread per
// core and some 55 MB to draw what SDL's software renderer draws in a few.
bool HasGpu() {
    if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return false;
    return DirHas("/dev/dri", "renderD") || DirHas("/dev/dri", "card") || Exists("/dev/nvidiactl");
}

// The GL behind an accelerated renderer is a software rasteriser after all (a virtual
// machine's GPU without 3D, an X server without DRI).
bool GlIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* r = get(0x1F01);  // GL_RENDERER
    if (!r) return false;
    const std::string name(reinterpret_cast<const char*>(r));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowConfig& cfg, std::unique_ptr<StoreBackend> store,
                                               std::string& error, bool& noDisplay) {
    noDisplay = false;
    SDL_SetHint(SDL_HINT_APP_NAME, "pairtrace");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "pairtrace");
    // SDL's input-method probe asks the session bus for IBus or Fcitx. With no bus to ask,
    // D-Bus would start one (dbus-launch: a fork and an exec, some 10 ms before the first
    // frame); the window reads keys, not composed text, so then it asks none. The variable
    // goes again once SDL is up: nothing the window starts inherits it.
    const bool noBus = !HasSessionBus();
    if (noBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // Only what the game uses: joystick, haptic and controller start-up is slow and idle.
    const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (noBus) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (started != 0) {
        error = SDL_GetError();
        noDisplay = true;
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; only take one if asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && *asked)) {
        error = "no display found (SDL offers only its " + driver + " video driver)";
        noDisplay = true;
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->store_ = std::move(store);
    p->frameStats_ = Truthy(std::getenv("PAIRTRACE_FRAME_STATS"));
    p->keepFrames_ = !Truthy(std::getenv("PAIRTRACE_FULL_REDRAW"));
    if (!LoadFonts(p->fontFiles_, error)) return nullptr;
    for (int i = 0; i < 2; ++i) {
        std::string why;
        p->faces_[i] = TextFace::Open(p->fontFiles_[i].data(), p->fontFiles_[i].size(), why);
        if (!p->faces_[i]) {
            error = std::string("cannot use the font ") + kFontFiles[i] + ": " + why +
                    "; reinstall the package fonts-dejavu-core or set PAIRTRACE_FONT_DIR";
            return nullptr;
        }
    }

    int w = cfg.width, h = cfg.height;
    SDL_Rect usable;
    if (cfg.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        const float room = std::min(usable.w * 0.95f / w, usable.h * 0.92f / h);
        if (room < 1) {
            w = std::max(1, static_cast<int>(w * room));
            h = std::max(1, static_cast<int>(h * room));
        }
    }
    // Which renderer: PAIRTRACE_RENDERER=software or accelerated decides; SDL_RENDER_DRIVER
    // is SDL's own choice; otherwise software without a GPU. Set before the window exists,
    // so that its surface does not go through GL either.
    const char* forced = std::getenv("PAIRTRACE_RENDERER");
    const char* sdlDriver = std::getenv("SDL_RENDER_DRIVER");
    bool software = false, checkGl = false;
    if (forced && *forced)
        software = std::strcmp(forced, "software") == 0;
    else if (!(sdlDriver && *sdlDriver))
        software = !HasGpu(), checkGl = true;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    p->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = SDL_GetError();
        noDisplay = true;
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, 180, 320);
    SDL_SetWindowMaximumSize(p->window_, kMaxPixels, kMaxPixels);
    if (!software) {
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (p->renderer_ && checkGl && SDL_GetRendererInfo(p->renderer_, &info) == 0 && info.name &&
            std::strncmp(info.name, "opengl", 6) == 0 && GlIsSoftware()) {
            SDL_DestroyRenderer(p->renderer_);
            p->renderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(p->renderer_, SDL_BLENDMODE_BLEND);
    {
        SDL_RendererInfo info{};
        p->direct_ = SDL_GetRendererInfo(p->renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    }
    p->UpdateSize();
    if (p->frameStats_) {
        // Where the window is, for tools that drive it with a synthetic mouse.
        int x = 0, y = 0, ww = 0, wh = 0;
        SDL_GetWindowPosition(p->window_, &x, &y);
        SDL_GetWindowSize(p->window_, &ww, &wh);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(p->renderer_, &info);
        // The window system's own id, for tools that resize it from outside (X11 only).
        unsigned long xid = 0;
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (SDL_GetWindowWMInfo(p->window_, &wm) && wm.subsystem == SDL_SYSWM_X11)
            xid = static_cast<unsigned long>(wm.info.x11.window);
        std::fprintf(stderr, "window at %d,%d size %dx%d pixels %dx%d renderer %s id 0x%lx\n", x, y, ww, wh,
                     p->pixelW_, p->pixelH_, info.name ? info.name : "?", xid);
    }

    p->clockStart_ = SDL_GetPerformanceCounter();
    p->clockFreq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    p->wakeEvent_ = SDL_RegisterEvents(1);
    // The sound device opens after the first frame (see Present); with none it never does.
    if (!MayHaveSoundDevice()) p->audioNote_ = "no sound: no sound server or sound card found";
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (audioThread_.joinable()) audioThread_.join();
    if (!audioAdopted_ && audioDone_.load(std::memory_order_acquire)) audio_ = opened_.device;
    if (audio_) SDL_CloseAudioDevice(audio_);
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, cs] : corners_)
        for (SDL_Texture* t : cs.tex) SDL_DestroyTexture(t);
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (frameStats_) std::fprintf(stderr, "frames: %llu\n", frames);
    SDL_Quit();
}

// ---- sound ----

// Opening a device takes from a few milliseconds (a sound server) to a hundred (ALSA
// probing, SDL's hot-plug thread), so it happens on a thread of its own once the first
// frame is up. Only this thread touches SDL's audio until it is done; the main thread then
// takes the device over in ServiceAudio.
void SdlPlatform::StartAudio() {
    audioStarted_ = true;
    if (!audioNote_.empty()) return;  // nothing to open
    // The mixer must exist before the device can call it; its clip follows the rate.
    mixer_ = std::make_unique<ClickMixer>(std::vector<float>{});
    audioThread_ = std::thread([this] {
        OpenedAudio r;
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            r.note = std::string("no sound: ") + SDL_GetError();
        } else {
            SDL_AudioSpec want{}, have{};
            want.freq = 44100;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = 512;  // about 12 ms: a click must start at once
            want.callback = AudioCallback;
            want.userdata = mixer_.get();
            r.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (!r.device) {
                r.note = std::string("no sound: ") + SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            } else {
                r.rate = have.freq;
                // The device is still paused, so the callback cannot be reading the mixer now.
                *mixer_ = ClickMixer(SynthesiseClick(r.rate));
            }
        }
        opened_ = std::move(r);
        audioDone_.store(true, std::memory_order_release);
        WakeFromOtherThread();
    });
}

void SdlPlatform::AdoptAudio() {
    if (audioAdopted_ || !audioDone_.load(std::memory_order_acquire)) return;
    audioThread_.join();
    audioAdopted_ = true;
    audio_ = opened_.device;
    sampleRate_ = opened_.rate;
    if (!audio_) {
        mixer_.reset();
        audioNote_ = opened_.note;
        if (log_ && !audioNote_.empty()) log_->Info(audioNote_);
    }
    // A click asked for while the device opened still sounds, if it is not stale by now.
    if (audio_ && clickWaiting_ && RealNow() - clickWaitingAt_ < 0.2) StartClick();
    clickWaiting_ = false;
}

void SdlPlatform::PlayClick() {
    ++clicks;
    AdoptAudio();
    if (!audio_) {
        // Closed while idle: it opens again, and this click sounds once it is open.
        if (!audioThread_.joinable() && audioAdopted_ && audioNote_.empty()) {
            audioAdopted_ = false;
            audioDone_.store(false, std::memory_order_relaxed);
            StartAudio();
        }
        if (audioThread_.joinable()) {
            clickWaiting_ = true;
            clickWaitingAt_ = RealNow();
        }
        return;
    }
    StartClick();
}

void SdlPlatform::StartClick() {
    SDL_LockAudioDevice(audio_);
    mixer_->Start();
    SDL_UnlockAudioDevice(audio_);
    if (!audioPlaying_) SDL_PauseAudioDevice(audio_, 0);
    audioPlaying_ = true;
    // Past the clip and the device's own buffering.
    audioIdleAt_ = RealNow() + mixer_->clipSeconds(sampleRate_) + 0.25;
}

void SdlPlatform::ServiceAudio() {
    AdoptAudio();
    CloseIdleAudio();
    if (!audioPlaying_ || RealNow() < audioIdleAt_) return;
    SDL_LockAudioDevice(audio_);
    const bool active = mixer_->Active();
    SDL_UnlockAudioDevice(audio_);
    if (active) {
        audioIdleAt_ = RealNow() + 0.05;
        return;
    }
    SDL_PauseAudioDevice(audio_, 1);
    audioPlaying_ = false;
    audioClosesAt_ = RealNow() + kAudioHoldSeconds;
}

void SdlPlatform::CloseIdleAudio() {
    // A paused SDL device still feeds silence to the sound server from a thread of its own
    // (about 1 % of a core): once no click has come for a while, it is closed instead.
    if (!audio_ || audioPlaying_ || audioClosesAt_ < 0 || RealNow() < audioClosesAt_) return;
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    audioClosesAt_ = -1;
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
        if (log_) log_->Warning("the window was made larger than " + std::to_string(kMaxPixels) + "x" +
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

// ---- drawing ----

bool SdlPlatform::KeepsFrame() const {
    if (oversize_ || !keepFrames_ || !frameValid_ || !(frame_ || direct_)) return false;
    // A resized window needs a new frame texture (or window surface), and that starts blank.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    return w == frameW_ && h == frameH_;
}

void SdlPlatform::SetClip(const Rect* r) {
    hasClip_ = r != nullptr;
    if (!r) return;
    // Screen pixels (origin bottom-left) to the window's (top-left).
    const int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->x + r->w));
    const int top = static_cast<int>(std::floor(static_cast<float>(pixelH_) - (r->y + r->h)));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(pixelH_) - r->y));
    clip_ = {x0, top, x1 - x0, bottom - top};
}

void SdlPlatform::BeginFrame(Color clear) {
    UpdateSize();
    if (oversize_) return;
    if (direct_) {
        if (frameW_ != pixelW_ || frameH_ != pixelH_) frameValid_ = false;
        frameW_ = pixelW_;
        frameH_ = pixelH_;
    } else if (!frame_ || frameW_ != pixelW_ || frameH_ != pixelH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, pixelW_),
                                   std::max(1, pixelH_));
        frameW_ = pixelW_;
        frameH_ = pixelH_;
        frameValid_ = false;
        if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    // Without a frame texture (a renderer without targets) frames go straight to the window.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (hasClip_ && frameValid_ && (frame_ || direct_)) {
        SDL_RenderSetClipRect(renderer_, &clip_);
        // SDL_RenderClear ignores the clip; a fill without blending does not.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &clip_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
}

// A convex polygon (window pixels, either winding) with a one-pixel soft edge, so curves
// and slanted sides look smooth without multisampling.
void SdlPlatform::FillConvex(const std::vector<SDL_FPoint>& in, Color c) {
    std::vector<SDL_FPoint> poly;
    poly.reserve(in.size());
    for (const auto& q : in)
        if (poly.empty() || std::fabs(q.x - poly.back().x) + std::fabs(q.y - poly.back().y) > 1e-3f) poly.push_back(q);
    while (poly.size() > 1 &&
           std::fabs(poly.front().x - poly.back().x) + std::fabs(poly.front().y - poly.back().y) <= 1e-3f)
        poly.pop_back();
    const int n = static_cast<int>(poly.size());
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& a = poly[i];
        const SDL_FPoint& b = poly[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area > 0 ? 1.f : -1.f;

    verts_.clear();
    indices_.clear();
    const SDL_Color solid = ToSdl(c);
    SDL_Color clear = solid;
    clear.a = 0;
    SDL_FPoint mid{0, 0};
    for (const auto& q : poly) {
        mid.x += q.x / n;
        mid.y += q.y / n;
    }
    verts_.push_back({mid, solid, {0, 0}});
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& prev = poly[(i + n - 1) % n];
        const SDL_FPoint& cur = poly[i];
        const SDL_FPoint& next = poly[(i + 1) % n];
        auto normal = [side](SDL_FPoint a, SDL_FPoint b) {
            float dx = b.x - a.x, dy = b.y - a.y;
            const float len = std::sqrt(dx * dx + dy * dy);
            dx /= len;
            dy /= len;
            return SDL_FPoint{dy * side, -dx * side};  // outward
        };
        const SDL_FPoint n1 = normal(prev, cur), n2 = normal(cur, next);
        // Miter: keeps the soft edge half a pixel either side of each side.
        const float d = std::max(0.25f, 1.f + n1.x * n2.x + n1.y * n2.y);
        const SDL_FPoint m{(n1.x + n2.x) / d, (n1.y + n2.y) / d};
        verts_.push_back({{cur.x - 0.5f * m.x, cur.y - 0.5f * m.y}, solid, {0, 0}});
        verts_.push_back({{cur.x + 0.5f * m.x, cur.y + 0.5f * m.y}, clear, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        const int in0 = 1 + 2 * i, out0 = in0 + 1;
        const int in1 = 1 + 2 * ((i + 1) % n), out1 = in1 + 1;
        indices_.insert(indices_.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

// A quarter disc of radius r, white with its coverage as alpha (a one-pixel soft edge),
// one texture per corner so that none needs flipping when drawn.
SdlPlatform::Corners* SdlPlatform::CornersFor(int r) {
    if (auto it = corners_.find(r); it != corners_.end()) return &it->second;
    if (corners_.size() >= kMaxCorners) {
        for (auto& [k, cs] : corners_)
            for (SDL_Texture* t : cs.tex) SDL_DestroyTexture(t);
        corners_.clear();
    }
    Corners cs;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r, r, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Disc centres in each texture: top-left, top-right, bottom-right, bottom-left corner.
    const float cx[4] = {static_cast<float>(r), 0, 0, static_cast<float>(r)};
    const float cy[4] = {static_cast<float>(r), static_cast<float>(r), 0, 0};
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
        SDL_LockSurface(s);
        for (int y = 0; y < r; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < r; ++x) {
                const float dx = x + 0.5f - cx[k], dy = y + 0.5f - cy[k];
                const float cover = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                row[x] = (static_cast<Uint32>(std::lround(cover * 255)) << 24) | 0xFFFFFFu;
            }
        }
        SDL_UnlockSurface(s);
        cs.tex[k] = SDL_CreateTextureFromSurface(renderer_, s);
        ok = cs.tex[k] != nullptr;
        if (ok) SDL_SetTextureBlendMode(cs.tex[k], SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    if (!ok) {
        for (SDL_Texture* t : cs.tex)
            if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    return &corners_.emplace(r, cs).first->second;
}

// Whole pixels: three plain fills and four corner textures. Software renderers fill and
// blit these quickly, where a polygon with soft edges costs them a hundred blended
// triangles, each through a scratch surface.
void SdlPlatform::FillRoundRect(const Rect& r, float radius, Color c) {
    if (oversize_ || r.w <= 0 || r.h <= 0 || c.a == 0) return;
    const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
    const int top = static_cast<int>(std::lround(static_cast<float>(pixelH_) - (r.y + r.h)));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(pixelH_) - r.y));
    const int w = x1 - x0, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    Corners* cs = rad > 0 ? CornersFor(rad) : nullptr;
    if (!cs) {
        const SDL_Rect all{x0, top, w, h};
        SDL_RenderFillRect(renderer_, &all);
        return;
    }
    const SDL_Rect body[3] = {{x0 + rad, top, w - 2 * rad, h},
                              {x0, top + rad, rad, h - 2 * rad},
                              {x1 - rad, top + rad, rad, h - 2 * rad}};
    for (const SDL_Rect& b : body)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
    const SDL_Rect at[4] = {{x0, top, rad, rad},
                            {x1 - rad, top, rad, rad},
                            {x1 - rad, bottom - rad, rad, rad},
                            {x0, bottom - rad, rad, rad}};
    for (int k = 0; k < 4; ++k) {
        SDL_SetTextureColorMod(cs->tex[k], c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(cs->tex[k], c.a);
        SDL_RenderCopy(renderer_, cs->tex[k], nullptr, &at[k]);
    }
}

void SdlPlatform::DrawPolyline(const Vec2* points, int count, float width, Color c) {
    if (oversize_ || count < 1 || width <= 0 || c.a == 0) return;
    const float rad = width * 0.5f;
    const int steps = std::clamp(static_cast<int>(rad / 1.5f), 6, 24);
    const float H = static_cast<float>(pixelH_);
    // Each piece is a capsule: its round ends make the caps and fill the joins.
    for (int i = 0; i + 1 < count || (count == 1 && i == 0); ++i) {
        const SDL_FPoint a{points[i].x, H - points[i].y};
        const SDL_FPoint b = count == 1 ? a : SDL_FPoint{points[i + 1].x, H - points[i + 1].y};
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        float base = 0;
        if (len > 1e-4f) base = std::atan2(dy, dx);
        std::vector<SDL_FPoint> poly;
        for (int s = 0; s <= steps; ++s) {  // around b, from one side to the other
            const float ang = base - kPi / 2 + kPi * static_cast<float>(s) / steps;
            poly.push_back({b.x + rad * std::cos(ang), b.y + rad * std::sin(ang)});
        }
        for (int s = 0; s <= steps; ++s) {  // and back around a
            const float ang = base + kPi / 2 + kPi * static_cast<float>(s) / steps;
            poly.push_back({a.x + rad * std::cos(ang), a.y + rad * std::sin(ang)});
        }
        FillConvex(poly, c);
    }
}

TextFace* SdlPlatform::FaceFor(float size, bool bold) {
    TextFace* face = faces_[bold ? 1 : 0].get();
    return face->SetSize(std::clamp(static_cast<int>(std::lround(size)), 1, 1000)) ? face : nullptr;
}

namespace {
// The longest start of s no longer than `limit` bytes that ends between two characters.
size_t CutAtCharacter(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}
}  // namespace

std::string SdlPlatform::FitToScreen(TextFace& face, const std::string& utf8, bool& cut) {
    const int room = std::max(1, pixelW_);
    auto width = [&face](const std::string& s) { return face.Width(s); };
    const size_t first = CutAtCharacter(utf8, kMaxTextBytes);
    cut = first < utf8.size() || width(utf8.substr(0, first)) > room;
    if (!cut) return utf8;
    // Character boundaries of the part considered; the longest start that fits with "…".
    std::vector<size_t> ends;
    for (size_t i = 1; i <= first; ++i)
        if (i == first || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ends.push_back(i);
    const std::string ellipsis = "\xE2\x80\xA6";
    size_t lo = 0, hi = ends.size();  // ends[lo - 1] fits (lo = 0: nothing does)
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (width(utf8.substr(0, ends[mid - 1]) + ellipsis) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return (lo ? utf8.substr(0, ends[lo - 1]) : std::string()) + ellipsis;
}

namespace {
// A text's key in the caches: its start (a text past kMaxTextBytes is drawn and measured
// from its start only), whether it goes on, its pixel size and weight.
std::string TextKey(const std::string& utf8, size_t maxBytes, float size, bool bold) {
    std::string key = utf8.substr(0, CutAtCharacter(utf8, maxBytes));
    key += utf8.size() > key.size() ? '\1' : '\0';
    key += std::to_string(std::lround(size));
    key += bold ? 'b' : 'r';
    return key;
}
}  // namespace

SdlPlatform::TextEntry* SdlPlatform::TextFor(const std::string& utf8, float size, bool bold) {
    std::string key = TextKey(utf8, kMaxTextBytes, size, bold);
    if (auto it = texts_.find(key); it != texts_.end()) {
        if (it->second.cutFor == 0 || it->second.cutFor == pixelW_) {
            textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
            return &it->second;
        }
        // Cut for another width: made again for this one.
        SDL_DestroyTexture(it->second.texture);
        textLru_.erase(it->second.lru);
        texts_.erase(it);
    }
    TextFace* face = FaceFor(size, bold);
    if (!face) return nullptr;
    // Never wider than the screen: the surface's memory follows the text's width.
    bool cut = false;
    const std::string shown = FitToScreen(*face, utf8, cut);
    // White glyphs, tinted when drawn: one texture serves every colour.
    const TextCoverage ink = face->Render(shown);
    if (ink.w <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < ink.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        const uint8_t* a = ink.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(ink.w);
        for (int x = 0; x < ink.w; ++x) row[x] = (static_cast<uint32_t>(a[x]) << 24) | 0x00FFFFFFu;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    TextEntry e;
    e.w = s->w;
    e.h = s->h;
    e.cutFor = cut ? pixelW_ : 0;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    e.texture = tex;
    e.top = static_cast<float>(face->ascent()) - static_cast<float>(face->capHeight()) * 0.5f;
    while (texts_.size() >= kMaxTexts && !textLru_.empty()) {
        auto old = texts_.find(textLru_.back());
        if (old != texts_.end()) {
            SDL_DestroyTexture(old->second.texture);
            texts_.erase(old);
        }
        textLru_.pop_back();
    }
    textLru_.push_front(key);
    e.lru = textLru_.begin();
    return &texts_.emplace(std::move(key), e).first->second;
}

void SdlPlatform::DrawTextLine(Vec2 centre, const std::string& utf8, float size, Color c, bool bold) {
    if (oversize_ || utf8.empty() || c.a == 0 || size <= 0) return;
    TextEntry* t = TextFor(utf8, size, bold);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    // Whole pixels keep the glyphs as crisp as FreeType drew them; the capitals sit centred.
    const float sy = static_cast<float>(pixelH_) - centre.y;
    const SDL_Rect dst{static_cast<int>(std::lround(centre.x - t->w * 0.5f)),
                       static_cast<int>(std::lround(sy - t->top)), t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

float SdlPlatform::MeasureText(const std::string& utf8, float size, bool bold) {
    if (utf8.empty()) return 0;
    std::string key = TextKey(utf8, kMaxTextBytes, size, bold);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TextFace* face = FaceFor(size, bold);
    // A text past kMaxTextBytes is far wider than any screen: its start, scaled up, says so.
    const size_t first = CutAtCharacter(utf8, kMaxTextBytes);
    if (!face || first == 0) return 0;
    const int w = face->Width(first < utf8.size() ? utf8.substr(0, first) : utf8);
    const float width = static_cast<float>(w) * (static_cast<float>(utf8.size()) / static_cast<float>(first));
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

void SdlPlatform::Present() {
    if (oversize_) return;
    if (frame_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        frameValid_ = true;
        if (!capturePath_.empty()) WritePendingCapture();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        frameValid_ = direct_;
        if (!capturePath_.empty()) WritePendingCapture();
    }
    SDL_RenderPresent(renderer_);
    ++frames;
    if (frameStats_) {
        if (hasClip_)
            std::fprintf(stderr, "frame %llu at %.3f, area %dx%d\n", frames, RealNow(), clip_.w, clip_.h);
        else
            std::fprintf(stderr, "frame %llu at %.3f\n", frames, RealNow());
    }
    if (!audioStarted_) StartAudio();
}

void SdlPlatform::WritePendingCapture() {
    const std::string path = std::move(capturePath_);
    capturePath_.clear();
    WriteCapture(path);
}

bool SdlPlatform::CaptureFrame(const std::string& path) {
    if (oversize_) {
        captureError_ = "the window is too large to capture";
        return false;
    }
    if (direct_ && frameValid_) return WriteCapture(path);
    if (!frame_ || !frameValid_) {
        captureError_ = "no frame to capture";
        return false;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    const bool ok = WriteCapture(path);
    SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

// Reads the current render target.
bool SdlPlatform::WriteCapture(const std::string& path) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(pixelW_) * static_cast<size_t>(pixelH_) * 3);
    if (rgb.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), pixelW_ * 3) != 0) {
        captureError_ = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    std::string err;
    if (!WritePng(path, pixelW_, pixelH_, rgb, err)) {
        captureError_ = "cannot write the screenshot " + err;
        return false;
    }
    return true;
}

}  // namespace pt
