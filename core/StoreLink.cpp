/*
 * Opens the game's store page through the platform.
 */
#include "core/StoreLink.h"

#include "engine/engine.h"

namespace pt {

const std::string StoreLink::STORE_HOST = "play.google.com";
const std::string StoreLink::PACKAGE_ID = "com.pairtrace.game";
// Keep below the two strings it joins: statics initialise in definition order.
const std::string StoreLink::androidURL = "https://" + STORE_HOST + "/store/apps/details?id=" + PACKAGE_ID;

void StoreLink::Rate() { Engine::Get().platform().OpenURL(androidURL); }

}  // namespace pt
