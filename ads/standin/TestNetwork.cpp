/*
 * Builds one shared core, lays both SDKs over it and passes queries and test commands through to
 * it. The SDKs get weak references, while the network holds the lasting one. Shutdown takes effect
 * once, by call or from the destructor, and commands are refused afterwards.
 */
#include "ads/standin/TestNetwork.h"

#include "ads/standin/TestCore.h"

namespace pt::ads {

namespace {
TestNetwork* latest = nullptr;  // the newest one alive
}  // namespace

TestNetwork* TestNetwork::InUse() { return latest && &Network() == latest ? latest : nullptr; }

TestNetwork::TestNetwork() : core_(std::make_shared<Core>()) {
    latest = this;
    // Weak, since a shared self-reference would keep the core alive for good.
    core_->self = core_;
    first_ = standin::MakeTestFirst(core_);
    second_ = standin::MakeTestSecond(core_);
}

TestNetwork::~TestNetwork() {
    Shutdown();
    if (latest == this) latest = nullptr;
}

FirstSdk& TestNetwork::first() { return *first_; }
SecondSdk& TestNetwork::second() { return *second_; }
bool TestNetwork::BannerOnScreen() { return core_->bannerOnScreen; }
std::string TestNetwork::AdShowing() { return core_->showing; }
std::string TestNetwork::AdUnitShowing() { return core_->showingUnit; }

void TestNetwork::Shutdown() {
    if (core_->stopped) return;
    // Called from the main loop, this joins the worker first, so no event is running while the
    // listeners are cleared.
    core_->worker.Stop();
    core_->stopped = true;
    core_->DropScreenObjects();
    core_->listeners.clear();
}

bool TestNetwork::Command(const std::vector<std::string>& words, std::string& error) {
    if (core_->stopped) {
        error = "the test ad networks have been shut down";
        return false;
    }
    return core_->Command(words, error);
}

std::unique_ptr<AdNetwork> MakeTestNetwork() { return std::make_unique<TestNetwork>(); }

}  // namespace pt::ads
