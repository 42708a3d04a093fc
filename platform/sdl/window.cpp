// The desktop window as a player has it: the app's start-up on the window's platform, then
// the window's loop, which sleeps until an event or the engine's next frame.
#include <cstdio>
#include <ctime>

#include "platform/app.h"
#include "platform/file_store.h"
#include "platform/levels.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"

namespace pt {

namespace {

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file named, else the user's data folder; memory when that folder cannot be made.
std::unique_ptr<StoreBackend> PlayerStore(const Options& opts) {
    if (opts.store) return std::make_unique<FileStoreBackend>(*opts.store);
    const std::string path = DefaultStorePath();
    std::string err;
    if (MakeDirs(DirOf(path), err)) return std::make_unique<FileStoreBackend>(path);
    std::fprintf(stderr, "pairtrace: cannot create the folder for progress (%s); progress will not be kept\n",
                 err.c_str());
    return std::make_unique<MemoryStoreBackend>();
}

AppSetup PlayerSetup(const Options& opts, const SdlPlatform& p) {
    AppSetup s;
    s.screen = {p.pixelWidth(), p.pixelHeight(), opts.dpi.value_or(p.dpi())};
    // A fresh board order each time, and the test ad networks.
    s.seed = opts.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr)) ^ SDL_GetPerformanceCounter());
    s.date = opts.date;
    s.ads = opts.ads == "off" ? "off" : "test";  // the options take no other
    // Another copy holds the store: this one says so on screen for as long as it plays.
    s.otherCopyIn = "WINDOW";
    s.packFile = opts.pack;
    return s;
}

}  // namespace

int PlayInWindow(const Options& opts) {
    if (!opts.store && DefaultStorePath().empty()) {
        std::fprintf(stderr,
                     "pairtrace: neither XDG_DATA_HOME nor HOME is set, so there is no folder for progress; "
                     "name the file with --store FILE\n");
        return 2;
    }
    auto platform = OpenWindow(opts, PlayerStore(opts));
    if (!platform) return 2;
    SdlPlatform& p = *platform;
    const GameCatalog catalog = opts.levels ? CatalogFromDir(*opts.levels) : BuiltInCatalog();
    // The packs' list beside the store's file (memory when the store is).
    const std::string storePath = p.Store().Describe();
    p.SetShelfStore(ShelfBeside(storePath == "memory" ? nullptr : &storePath));
    App app(p, catalog, PlayerSetup(opts, p));
    Engine& e = app.engine();
    p.SetLog(&e.log());
    // A player started from a terminal sees what went wrong there too. The store's lines
    // came before this: a copy refused its lock says so below, once, in its own words.
    e.log().sink = [](const LogLine& l) {
        if (l.level != LogLevel::Info) std::fprintf(stderr, "pairtrace: %s\n", l.text.c_str());
    };
    if (e.store().lockedOut())
        std::fprintf(stderr, "pairtrace: progress is not being saved: %s is in use by another copy of pairtrace\n",
                     p.Store().Describe().c_str());
    if (!p.audioNote().empty()) e.log().Info(p.audioNote());

    WindowLoop loop(e, p, false);
    if (opts.dpi) loop.set_dpiOverride(*opts.dpi);
    app.ShowFirstScreen();
    e.EndFrame();
    loop.RenderIfNeeded();
    while (loop.WaitAndHandle([](const SDL_Event&) { return true; })) {
        e.Tick(p.Now());
        loop.RenderIfNeeded();
    }
    if (opts.screenshot && !Screenshot(p, e, *opts.screenshot)) return 1;
    return 0;
}

}  // namespace pt
