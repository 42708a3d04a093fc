// The game's one start-up, for every front-end: the window, the page and the driver's
// sessions each hand it their platform and what they know, and add only their own loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "scenes/Scenes.h"

namespace pt {

namespace ads {
class AdNetwork;
}

// What a front-end knows at launch.
struct AppSetup {
    Screen screen;
    std::uint64_t seed = 1;
    // The player's local date; else the platform's.
    std::optional<LocalDate> date;
    // The built-in ad networks: "off" or "test".
    const char* ads = "off";
    // A network of the front-end's own (the page's publisher ads), made once the engine is
    // up; when it gives none, `ads` is used.
    std::unique_ptr<ads::AdNetwork> (*adNetwork)(Engine&) = nullptr;
    SceneHooks hooks;
    // Where a copy holding the store would be, in the notice's words ("WINDOW", "TAB"):
    // a copy refused the lock says so on screen. Null: not that notice (a failed save or
    // a store that cannot be saved to is said on screen whatever this is).
    const char* otherCopyIn = nullptr;
    // A pack to offer on the first screen: a link's code, or a pack file's text (--pack).
    std::optional<std::string> packCode;
    std::optional<std::string> packFile;
    // Sees every log line from the start, the store's own reading included.
    Callback<void(const LogLine&)> logSink;
};

struct PackOffer;
// The offer a pack file makes: its pack, or why it is refused (each refused line logged).
PackOffer OfferFromFile(const std::string& path, Log& log);

class App {
public:
    // `platform` and `catalog` outlive the app. The store is read (and its lock taken)
    // here; no scene is loaded yet.
    App(Platform& platform, const GameCatalog& catalog, AppSetup setup);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Engine& engine() { return *engine_; }
    // The first screen, as a player's launch shows it: the title, after the persistent
    // objects. It loads at the end of the current frame.
    void ShowFirstScreen();

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace pt
