// Real ads on the web: the H5 Games Ad Placement API (rewarded and interstitial breaks)
// and an AdSense display unit (the banner), behind the first network's handles. The page
// side lives in h5ads.js, fetched only when a publisher id is configured.
#pragma once

#include <memory>

#include "ads/sdk.h"
#include "engine/log.h"

namespace pt::web {

// The network for the publisher's settings: the page's <meta name="pairtrace-ad-client">
// (and -banner-slot, -test) over the ones the build was given. Null when no publisher id
// is set anywhere; the network that never fills, after an error line, when the id is not
// a publisher id.
std::unique_ptr<ads::AdNetwork> MakeH5Network(Log& log);

}  // namespace pt::web
