/*
 * Builds one scripted run from its options and feeds it lines. The constructor settles the
 * catalog, then the platform, then the app over both, then the driver over the app's engine, so
 * each step rests on the ones before it. Lambdas handed to the driver let it set the headless
 * platform's clock and collect what that platform recorded.
 */
#include "platform/script/session.h"

#include "platform/file_store.h"
#include "platform/levels.h"
#include "platform/script/test_ads.h"

namespace pt {

std::unique_ptr<StoreBackend> MakeScriptStore(const Options& opts) {
    if (opts.store) return std::make_unique<FileStoreBackend>(*opts.store);
    return std::make_unique<MemoryStoreBackend>();
}

AppSetup ScriptSetup(const Options& opts) {
    AppSetup s;
    s.screen = {opts.width.value_or(750), opts.height.value_or(1334), opts.dpi.value_or(160.f)};
    s.seed = opts.seed.value_or(1);
    s.date = opts.date;
    s.ads = opts.ads == "test" ? "test" : "off";  // the options take no other
    s.packFile = opts.pack;
    return s;
}

ScriptSession::ScriptSession(const Options& opts, std::unique_ptr<Platform> platform,
                             std::optional<GameCatalog> catalog)
    : ScriptSession(opts, ScriptSetup(opts), std::move(platform), std::move(catalog)) {}

ScriptSession::ScriptSession(const Options& opts, AppSetup setup, std::unique_ptr<Platform> platform,
                             std::optional<GameCatalog> catalog)
    : catalog_(catalog       ? std::move(*catalog)
               : opts.levels ? CatalogFromDir(*opts.levels)
                             : BuiltInCatalog()) {
    if (platform) {
        platform_ = std::move(platform);
    } else {
        auto p = std::make_unique<ScriptPlatform>(MakeScriptStore(opts));
        headless_ = p.get();
        platform_ = std::move(p);
    }
    if (!platform_->ShelfStore()) platform_->SetShelfStore(ShelfBeside(opts.store ? &*opts.store : nullptr));
    app_ = std::make_unique<App>(*platform_, catalog_, std::move(setup));
    // Null when a front-end passed its own platform: script time then sets no clock here, and the
    // URL, clipboard and heard hooks are left alone.
    ScriptPlatform* hp = headless_;
    driver_ = std::make_unique<ScriptDriver>(
        app_->engine(), [p = platform_.get()] { return p->ClicksPlayed(); },
        [hp](double t) {
            if (hp) hp->now = t;
        });
    if (hp) {
        driver_->openedUrls = [hp] { return hp->openedUrls; };
        driver_->clipboardText = [hp] { return hp->clipboard; };
        driver_->takeHeard = [hp] {
            ScriptDriver::Heard h{std::move(hp->said), std::move(hp->buzzes), hp->noCues};
            // A moved-from container has no promised contents, so clearing makes the next take
            // start empty.
            hp->said.clear();
            hp->buzzes.clear();
            return h;
        };
    }
    driver_->gameTypes = &catalog_.types;
    AttachTestAds(*driver_);
}

ScriptSession::~ScriptSession() {
    // The driver was built on the app's engine and its callbacks hold raw platform pointers, so it
    // goes before either.
    driver_.reset();
    // The ad networks stop before the engine goes.
    app_.reset();
}

bool ScriptSession::RunLine(const std::string& line, long lineNo, std::string& out) {
    // A line of exactly kMaxLineBytes still passes; a longer one adds an error line and never
    // reaches the driver.
    if (line.size() > kMaxLineBytes) {
        out += ScriptErrorLine("line longer than " + std::to_string(kMaxLineBytes) + " bytes", lineNo);
        return false;
    }
    return driver_->RunLine(line, lineNo, out);
}

}  // namespace pt
