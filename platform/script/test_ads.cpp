#include "platform/script/test_ads.h"

#include "ads/standin/TestNetwork.h"

namespace pt {

namespace {
// The networks in use now, if they are the test ones (a session may outlive them).
ads::TestNetwork* Live() { return ads::TestNetwork::InUse(); }
}  // namespace

void AttachTestAds(ScriptDriver& driver) {
    if (!Live()) return;
    driver.adsCommand = [](const std::vector<std::string>& words, std::string& error) {
        ads::TestNetwork* n = Live();
        if (!n) {
            error = "the test ad networks have been shut down";
            return false;
        }
        return n->Command(words, error);
    };
    driver.extendDump = [](JsonWriter& j) {
        if (ads::TestNetwork* n = Live()) {
            const std::string unit = n->AdUnitShowing();
            if (!unit.empty()) j.Key("adUnit").String(unit);
        }
    };
}

}  // namespace pt
