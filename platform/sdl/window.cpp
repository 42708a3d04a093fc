// The desktop window: plays the game, or runs a script in a real window (--window).
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "engine/notice.h"
#include "platform/file_store.h"
#include "platform/sdl/key_input.h"
#include "platform/script/script_reader.h"
#include "platform/script/session.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/window.h"

namespace pt {

namespace {

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Lines of a script, read on their own thread so the window keeps answering its events
// (expose, close) while a slow pipe or a person at a terminal takes its time. The reader
// is the headless driver's, with its line cap.
class LineFeeder {
public:
    // What a line event carries: a line, the end of the script, or why reading failed.
    struct Item {
        enum Kind { Line, End, Failed } kind = Line;
        std::string text;
    };

    LineFeeder(std::unique_ptr<ScriptReader> reader, std::uint32_t eventType)
        : state_(std::make_shared<State>(std::move(reader), eventType)) {
        isStdin_ = state_->reader->isStdin();
        thread_ = std::thread([st = state_] { Run(*st); });
    }
    ~LineFeeder() {
        state_->stop = true;
        // A file ends soon; standard input may never, and outlives us anyway.
        if (isStdin_)
            thread_.detach();
        else
            thread_.join();
        SDL_Event ev;
        while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, state_->type, state_->type) == 1) delete Take(ev);
    }
    LineFeeder(const LineFeeder&) = delete;
    LineFeeder& operator=(const LineFeeder&) = delete;

    // The payload of a line event. The caller owns it.
    static Item* Take(const SDL_Event& ev) { return static_cast<Item*>(ev.user.data1); }

private:
    struct State {
        State(std::unique_ptr<ScriptReader> r, std::uint32_t t) : reader(std::move(r)), type(t) {}
        std::unique_ptr<ScriptReader> reader;
        std::uint32_t type;
        std::atomic<bool> stop{false};
    };
    static void Run(State& st) {
        for (;;) {
            auto item = std::make_unique<Item>();
            if (st.stop) return;
            const ScriptReader::Result r = st.reader->Next(item->text, item->text);
            if (r == ScriptReader::Result::End) item->kind = Item::End;
            if (r == ScriptReader::Result::Failed) item->kind = Item::Failed;
            const bool last = item->kind != Item::Line;
            if (!Push(st, std::move(item)) || last) return;
        }
    }
    static bool Push(State& st, std::unique_ptr<Item> item) {
        SDL_Event ev{};
        ev.type = st.type;
        ev.user.data1 = item.get();
        // A full queue drains as the main thread runs lines; wait for room.
        while (!st.stop) {
            if (SDL_PushEvent(&ev) == 1) {
                (void)item.release();  // the event owns it now
                return true;
            }
            SDL_Delay(2);
        }
        return false;
    }
    std::shared_ptr<State> state_;
    bool isStdin_ = false;
    std::thread thread_;
};

class WindowRun {
public:
    WindowRun(ScriptSession& s, SdlPlatform& p, bool scripted)
        : p_(p), e_(s.engine()), scripted_(scripted), pointer_(s.engine(), p) {
        pointer_.ignoreInput = scripted;
    }

    // Returns false when the window was closed.
    bool Handle(const SDL_Event& ev) {
        if (pointer_.Handle(ev)) return true;
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
                if (KeyEvent k; !scripted_ && KeyFromSdl(ev.key.keysym, k)) e_.KeyPress(k);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED ||
                    ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    // A script sets its own screen; a player's window sets the layout.
                    if (p_.UpdateSize() && !scripted_) {
                        e_.SetScreenNow({p_.pixelWidth(), p_.pixelHeight(), dpiOverride_ > 0 ? dpiOverride_ : p_.dpi()});
                    }
                    e_.MarkDirty();
                } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    e_.MarkDirty();
                }
                break;
            default:
                break;
        }
        return true;
    }

    // Milliseconds until something falls due: a frame the engine needs, the sound
    // device's nap; -1 none.
    int WaitMillis() {
        double until = -1;
        auto sooner = [&until](double t) {
            if (t >= 0 && (until < 0 || t < until)) until = t;
        };
        const double now = p_.RealNow();
        // With a script only its lines move the engine: its frames are not the window's to run.
        if (!scripted_) {
            const Engine::Wake wake = e_.NextWake();
            if (wake.now) return 0;
            if (wake.at >= 0) sooner(now + (wake.at - p_.Now()));
        }
        sooner(p_.AudioIdleAt());
        if (until < 0) return -1;
        // Rounded up, so a wake-up never comes a hair early and spins.
        const double ms = std::ceil((until - now) * 1000.0);
        return ms <= 0 ? 0 : static_cast<int>(std::min(ms, 86400000.0));
    }

    // Blocks for the next event or due time, then handles everything queued.
    // Returns false when the window was closed; `onEvent` sees each event first.
    template <class F>
    bool WaitAndHandle(F&& onEvent) {
        p_.ServiceAudio();
        const int ms = WaitMillis();
        SDL_Event ev;
        int got = ms < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, ms);
        while (got) {
            if (!onEvent(ev) || !Handle(ev)) return false;
            got = SDL_PollEvent(&ev);
        }
        return true;
    }

    void RenderIfNeeded() {
        if (e_.needsRedraw()) e_.Render();
    }

    void set_dpiOverride(float d) { dpiOverride_ = d; }

private:
    SdlPlatform& p_;
    Engine& e_;
    bool scripted_;
    PointerInput pointer_;
    float dpiOverride_ = 0;
};

// A script line may change the screen (`screen W H DPI` then a load): the window follows.
void FollowScriptScreen(SdlPlatform& p, Engine& e) {
    const Screen& s = e.screen();
    if (s.width == p.pixelWidth() && s.height == p.pixelHeight()) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(p.window(), &ww, &wh);
    const float rx = ww > 0 ? static_cast<float>(p.pixelWidth()) / ww : 1.f;
    const float ry = wh > 0 ? static_cast<float>(p.pixelHeight()) / wh : 1.f;
    SDL_SetWindowSize(p.window(), std::max(1, static_cast<int>(std::lround(s.width / rx))),
                      std::max(1, static_cast<int>(std::lround(s.height / ry))));
    // The window system answers in its own time; give it a moment.
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        p.UpdateSize();
        if (s.width == p.pixelWidth() && s.height == p.pixelHeight()) break;
        SDL_Delay(5);
    }
    e.MarkDirty();
}

// The frame the window shows, brought up to date: a screenshot sees what a player sees,
// partial redraws and all.
bool Screenshot(SdlPlatform& p, Engine& e, const std::string& path) {
    if (p.frames == 0) e.MarkDirty();
    if (e.needsRedraw()) e.Render();
    if (!p.CaptureFrame(path)) {
        // No kept frame (a renderer without target textures): draw one for the file.
        p.CaptureNextPresent(path);
        e.MarkDirty();
        e.Render();
    }
    if (p.captureFailed()) {
        std::fprintf(stderr, "pairtrace: %s\n", p.captureError().c_str());
        return false;
    }
    return true;
}

int RunScripted(ScriptSession& session, SdlPlatform& p, const Options& opts, std::unique_ptr<ScriptReader> reader) {
    Engine& e = session.engine();
    WindowRun run(session, p, true);
    const std::uint32_t lineEvent = SDL_RegisterEvents(1);
    LineFeeder feeder(std::move(reader), lineEvent);
    int exitCode = 0;
    long lineNo = 0;
    bool done = false;
    std::string out;
    auto onEvent = [&](const SDL_Event& ev) {
        if (ev.type != lineEvent) return true;
        std::unique_ptr<LineFeeder::Item> item(LineFeeder::Take(ev));
        if (done) return true;
        if (item->kind == LineFeeder::Item::Failed) {
            std::fprintf(stderr, "pairtrace: %s\n", item->text.c_str());
            exitCode = 2;
        }
        if (item->kind != LineFeeder::Item::Line) {
            done = true;
            return true;
        }
        out.clear();
        if (!session.RunLine(item->text, ++lineNo, out)) exitCode = 1;
        if (!out.empty()) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
        }
        FollowScriptScreen(p, e);
        // Every line shows: a watcher sees the script step by step (what it changed).
        if (e.needsRedraw()) e.Render();
        return true;
    };
    while (!done) {
        if (!run.WaitAndHandle(onEvent)) {
            std::fprintf(stderr, "pairtrace: the window was closed before the script ended (line %ld)\n", lineNo);
            return 1;
        }
        // No engine tick here: with a script, only `wait` moves the clock, as headless.
        run.RenderIfNeeded();
    }
    if (exitCode == 2) return exitCode;
    if (opts.screenshot && !Screenshot(p, e, *opts.screenshot)) return 1;
    return exitCode;
}

int Play(ScriptSession& session, SdlPlatform& p, const Options& opts) {
    Engine& e = session.engine();
    WindowRun run(session, p, false);
    if (opts.dpi) run.set_dpiOverride(*opts.dpi);
    std::string out;
    session.RunLine("start", 1, out);
    while (run.WaitAndHandle([](const SDL_Event&) { return true; })) {
        e.Tick(p.Now());
        run.RenderIfNeeded();
    }
    if (opts.screenshot && !Screenshot(p, e, *opts.screenshot)) return 1;
    return 0;
}

}  // namespace

int RunWindowed(const Options& opts) {
    // A script that cannot be read is refused before any window opens.
    std::unique_ptr<ScriptReader> script;
    if (opts.script) {
        script = std::make_unique<ScriptReader>();
        std::string why;
        if (!script->Open(*opts.script, why)) {
            std::fprintf(stderr, "pairtrace: %s\n", why.c_str());
            return 2;
        }
    }

    // A script keeps to memory unless told otherwise: it must not touch the player's progress.
    std::unique_ptr<StoreBackend> store;
    if (opts.store) {
        store = std::make_unique<FileStoreBackend>(*opts.store);
    } else if (opts.script) {
        store = std::make_unique<MemoryStoreBackend>();
    } else {
        const std::string path = DefaultStorePath();
        std::string err;
        if (MakeDirs(DirOf(path), err)) {
            store = std::make_unique<FileStoreBackend>(path);
        } else {
            std::fprintf(stderr, "pairtrace: cannot create the folder for progress (%s); progress will not be kept\n",
                         err.c_str());
            store = std::make_unique<MemoryStoreBackend>();
        }
    }

    WindowConfig cfg;
    if (opts.width && opts.height) {
        cfg.width = *opts.width;
        cfg.height = *opts.height;
        cfg.fitToDisplay = false;  // asked for by number: kept exactly
    }
    std::string error;
    bool noDisplay = false;
    auto platform = SdlPlatform::Open(cfg, std::move(store), error, noDisplay);
    if (!platform) {
        if (noDisplay)
            std::fprintf(stderr,
                         "pairtrace: cannot open a window: %s; set DISPLAY or use --script FILE for the headless "
                         "driver\n",
                         error.c_str());
        else
            std::fprintf(stderr, "pairtrace: %s\n", error.c_str());
        return 2;
    }
    SdlPlatform* p = platform.get();

    Options o = opts;
    o.width = p->pixelWidth();
    o.height = p->pixelHeight();
    o.dpi = opts.dpi.value_or(p->dpi());
    // A script plays on a fixed date unless it names one; a player on the system's.
    if (opts.script) o.date = opts.date.value_or(LocalDate{});
    if (!opts.script) {
        // A player gets a fresh board order each time and the test ad networks.
        o.seed = opts.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr)) ^ SDL_GetPerformanceCounter());
        o.ads = opts.ads.value_or("test");
    }
    ScriptSession session(o, std::move(platform));
    p->SetLog(&session.engine().log());
    if (!opts.script) {
        // A player started from a terminal sees what went wrong there too.
        session.engine().log().sink = [](const LogLine& l) {
            if (l.level != LogLevel::Info) std::fprintf(stderr, "pairtrace: %s\n", l.text.c_str());
        };
    }
    // Another copy holds the store: this one says so on screen for as long as it plays.
    if (session.engine().store().lockedOut()) {
        ShowPlayerNotice(session.engine(), StoreLockedOutNotice("WINDOW"));
        if (!opts.script)
            std::fprintf(stderr, "pairtrace: progress is not being saved: %s is in use by another copy of pairtrace\n",
                         session.engine().platform().Store().Describe().c_str());
    }
    if (!p->audioNote().empty()) session.engine().log().Info(p->audioNote());
    if (opts.script) {
        p->FollowEngineClock(&session.engine());
        return RunScripted(session, *p, opts, std::move(script));
    }
    return Play(session, *p, opts);
}

}  // namespace pt
