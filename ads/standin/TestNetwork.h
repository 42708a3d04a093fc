// The built-in test ad networks: both SDKs, behaving like real ones where the game can
// tell. Loads fill or fail after a latency on the engine clock; events come from a
// worker thread of the network's own; the ads themselves are engine objects on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/sdk.h"

namespace pt::ads {

class TestNetwork final : public AdNetwork {
public:
    TestNetwork();
    ~TestNetwork() override;
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;
    // The networks in use now (Network()), if they are the test ones.
    static TestNetwork* InUse();

    FirstSdk& first() override;
    SecondSdk& second() override;
    bool BannerOnScreen() override;
    std::string AdShowing() override;
    void Shutdown() override;
    // The ad unit (first network) or placement (second) of the full-screen ad on screen.
    std::string AdUnitShowing();
    // Steers the networks, for tests: `words` is a command such as {"ads", "fill",
    // "first", "50"} (see the driver's page for the forms). False with a reason when refused.
    bool Command(const std::vector<std::string>& words, std::string& error);

    struct Core;

private:
    std::shared_ptr<Core> core_;
    std::unique_ptr<FirstSdk> first_;
    std::unique_ptr<SecondSdk> second_;
};

std::unique_ptr<AdNetwork> MakeTestNetwork();

}  // namespace pt::ads
