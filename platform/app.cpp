#include "platform/app.h"

#include "ads/sdk.h"
#include "core/PackShelf.h"
#include "platform/read_file.h"
#include "puzzle/PackPlay.h"
#include "screens/Notice.h"

namespace pt {

App::App(Platform& platform, const GameCatalog& catalog, AppSetup setup) : engine_(std::make_unique<Engine>(platform)) {
    Engine& e = *engine_;
    e.log().sink = std::move(setup.logSink);
    e.SetScreenNow(setup.screen);
    e.random().Seed(setup.seed);
    if (setup.date) e.SetToday(*setup.date);
    e.store().Load();
    // Progress that is not reaching its file is said on screen for as long as it is so.
    UpdateStoreNotice(e, setup.otherCopyIn);
    e.store().onTroubleChanged = [&e, where = setup.otherCopyIn] { UpdateStoreNotice(e, where); };
    std::unique_ptr<ads::AdNetwork> network = setup.adNetwork ? setup.adNetwork(e) : nullptr;
    ads::SetNetwork(network ? std::move(network) : ads::MakeNetwork(setup.ads));
    // The packs opened here, beside the store; written only by the copy that may save.
    const bool canSave = !e.store().lockedOut() && e.store().trouble() != Store::Trouble::LockUnusable;
    PackShelf::Attach(platform.ShelfStore(), &e.log(), canSave);
    if (setup.packFile) PackPlay::SetOffer(OfferFromFile(*setup.packFile, e.log()));
    if (setup.packCode) PackPlay::SetOffer(PackPlay::OfferOf(*setup.packCode));
    RegisterGameScenes(e, catalog, std::move(setup.hooks));
}

PackOffer OfferFromFile(const std::string& path, Log& log) {
    std::string text, why;
    if (ReadBoundedFile(path, static_cast<long>(kPackCodeMax), text, why) != ReadStatus::Ok) {
        log.Error("cannot read pack file " + path + ": " + why);
        return {std::nullopt, "", "the pack file cannot be read (" + why + ")"};
    }
    const PackRead read = ReadPackText(text);
    if (!read.pack) {
        for (const PackProblem& p : read.problems) log.Error(path + ":" + std::to_string(p.line) + ": " + p.reason);
        const PackProblem& first = read.problems.front();
        return {std::nullopt, "", "line " + std::to_string(first.line) + " of the file: " + first.reason};
    }
    for (const PackProblem& w : read.warnings) log.Warning(path + ":" + std::to_string(w.line) + ": " + w.reason);
    return PackPlay::OfferOf(EncodePack(*read.pack));
}

App::~App() {
    // No ad event may arrive once the engine is gone.
    ads::SetNetwork(nullptr);
    engine_->store().onTroubleChanged = nullptr;
    engine_.reset();
}

void App::ShowFirstScreen() {
    // A pack brought at launch shows its card on home at once.
    engine_->LoadScene(PackPlay::HasOffer() ? "HomeScene" : kTitleSceneName);
}

}  // namespace pt
