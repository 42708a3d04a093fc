#include "platform/app.h"

#include "ads/sdk.h"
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
    RegisterGameScenes(e, catalog, std::move(setup.hooks));
}

App::~App() {
    // No ad event may arrive once the engine is gone.
    ads::SetNetwork(nullptr);
    engine_->store().onTroubleChanged = nullptr;
    engine_.reset();
}

void App::ShowFirstScreen() { engine_->LoadScene(kTitleSceneName); }

}  // namespace pt
