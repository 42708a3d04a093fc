// A notice the front-end keeps on screen over every scene, for what the player must know
// and no screen of the game has room for (progress that is not being saved).
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/store.h"

namespace pt {

inline constexpr const char* kPlayerNoticeName = "PlayerNotice";
// Over everything the scenes draw, panels and ads included.
inline constexpr int kPlayerNoticeLayer = 1000;

// A strip across the top of the screen with the text; it survives scene loads and lets
// taps through to what lies under it.
GameObject* ShowPlayerNotice(Engine& e, const std::string& text);

// What a copy that was refused the store's lock shows, in the front-end's words for where
// the other copy is ("window", "tab").
std::string StoreLockedOutNotice(const std::string& otherCopyIsIn);

// What the screen says about the store's trouble, or empty when there is none to show. A
// copy refused the lock says so only where `otherCopyIsIn` names the other copy's place.
std::string StoreTroubleNotice(Store::Trouble trouble, const char* otherCopyIsIn);

// Shows, changes or takes away the strip so it says what StoreTroubleNotice does.
void UpdateStoreNotice(Engine& e, const char* otherCopyIsIn);

}  // namespace pt
