// The network the holders use, as the front-end chose it.
#include <memory>
#include <string>
#include <utility>

#include "ads/sdk.h"
#include "ads/standin/TestNetwork.h"

namespace pt::ads {

namespace {
std::unique_ptr<AdNetwork> gNetwork;
}  // namespace

AdNetwork& Network() {
    if (!gNetwork) gNetwork = MakeOffNetwork();
    return *gNetwork;
}

void SetNetwork(std::unique_ptr<AdNetwork> network) {
    if (gNetwork) gNetwork->Shutdown();
    gNetwork = std::move(network);
}

std::unique_ptr<AdNetwork> MakeNetwork(const std::string& mode) {
    if (mode == "off") return MakeOffNetwork();
    if (mode == "test") return MakeTestNetwork();
    return nullptr;
}

}  // namespace pt::ads
