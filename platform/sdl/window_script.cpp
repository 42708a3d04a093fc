// A script in the desktop window (--window --script FILE): the driver's session, which
// wraps the app's start-up, on the window's platform. Its lines arrive as SDL events, so
// the window keeps answering its own (expose, close) while they come.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/script/script_reader.h"
#include "platform/script/session.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"

namespace pt {

namespace {

// Lines of a script, read on their own thread so the window keeps answering its events
// while a slow pipe or a person at a terminal takes its time. The reader is the headless
// driver's, with its line cap.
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

// The driver's start-up in this window: its screen, the script's date (a fixed one unless
// it names one) and the notice a player's window would show.
AppSetup WindowScriptSetup(const Options& opts, const SdlPlatform& p) {
    Options o = opts;
    o.width = p.pixelWidth();
    o.height = p.pixelHeight();
    o.dpi = opts.dpi.value_or(p.dpi());
    o.date = opts.date.value_or(LocalDate{});
    AppSetup s = ScriptSetup(o);
    s.otherCopyIn = "WINDOW";
    return s;
}

// Runs the script's lines as they arrive; each line's output goes out at once.
int RunLines(ScriptSession& session, SdlPlatform& p, std::unique_ptr<ScriptReader> reader) {
    Engine& e = session.engine();
    WindowLoop loop(e, p, true);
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
        if (!loop.WaitAndHandle(onEvent)) {
            std::fprintf(stderr, "pairtrace: the window was closed before the script ended (line %ld)\n", lineNo);
            return 1;
        }
        // No engine tick here: with a script, only `wait` moves the clock, as headless.
        loop.RenderIfNeeded();
    }
    return exitCode;
}

}  // namespace

int RunScriptInWindow(const Options& opts) {
    // A script that cannot be read is refused before any window opens.
    auto reader = std::make_unique<ScriptReader>();
    std::string why;
    if (!reader->Open(*opts.script, why)) {
        std::fprintf(stderr, "pairtrace: %s\n", why.c_str());
        return 2;
    }
    // A script keeps to memory unless told otherwise: it must not touch the player's progress.
    auto platform = OpenWindow(opts, MakeScriptStore(opts));
    if (!platform) return 2;
    SdlPlatform* p = platform.get();
    AppSetup setup = WindowScriptSetup(opts, *p);
    ScriptSession session(opts, std::move(setup), std::move(platform));
    p->SetLog(&session.engine().log());
    if (!p->audioNote().empty()) session.engine().log().Info(p->audioNote());
    p->FollowEngineClock(&session.engine());
    const int exitCode = RunLines(session, *p, std::move(reader));
    if (exitCode == 2) return exitCode;
    if (opts.screenshot && !Screenshot(*p, session.engine(), *opts.screenshot)) return 1;
    return exitCode;
}

}  // namespace pt
