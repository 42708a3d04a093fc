// The scene set-up: every screen's objects, layout, templates and the controllers' fields.
#pragma once

#include <array>

#include "engine/assets.h"
#include "engine/engine.h"

namespace pt {

// Level files in type order: antonyms, homophones, synonyms.
using LevelAssets = std::array<TextAsset, 3>;

inline constexpr const char* kTitleSceneName = "StartScene";

// Registers the three screens and the launch objects. `levels` must outlive the engine.
void RegisterGameScenes(Engine& e, const LevelAssets& levels);

namespace look {
// Cell skins differ in lightness, not only hue, so they read for colour-blind players too.
inline constexpr Color kTileNormal{46, 60, 104, 255};
inline constexpr Color kTileHighlight{255, 211, 64, 255};
inline constexpr Color kTileHint{28, 160, 150, 255};
inline constexpr Color kSegment{255, 128, 32, 235};
inline constexpr Color kDim{0, 0, 0, 170};
inline constexpr Color kCard{246, 247, 251, 255};
inline constexpr Color kCardText{28, 32, 48, 255};
inline constexpr Color kAccent{88, 120, 240, 255};
inline constexpr Color kSecondary{74, 84, 118, 255};
inline constexpr Color kTextLight{240, 242, 250, 255};
inline constexpr Color kTextMuted{170, 178, 204, 255};
}  // namespace look

}  // namespace pt
