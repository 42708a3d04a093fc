// The game's look: its palette and the few widget shapes every screen is built from.
// Shared by the scenes and the built-in test ads, so both look like one game.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace pt {

namespace look {
// Cell skins differ in lightness, not only hue, so they read for colour-blind players too.
inline constexpr Color kTileNormal{46, 60, 104, 255};
inline constexpr Color kTileHighlight{255, 211, 64, 255};
inline constexpr Color kTileHint{28, 160, 150, 255};
inline constexpr Color kSegment{255, 128, 32, 235};
inline constexpr Color kDim{0, 0, 0, 170};
inline constexpr Color kCard{246, 247, 251, 255};
inline constexpr Color kCardText{28, 32, 48, 255};
inline constexpr Color kCardMuted{80, 88, 116, 255};
inline constexpr Color kAccent{88, 120, 240, 255};
inline constexpr Color kSecondary{74, 84, 118, 255};
inline constexpr Color kTextLight{240, 242, 250, 255};
inline constexpr Color kTextMuted{170, 178, 204, 255};
// Letters on a plain or revealed cell, and on a traced one.
inline constexpr Color kLetter{255, 255, 255, 255};
inline constexpr Color kLetterTraced{0, 0, 0, 255};
// The day's pair, the coin balance, a wrong trace's flash and a right one's light.
inline constexpr Color kDaily{214, 96, 60, 255};
inline constexpr Color kCoin{255, 211, 64, 255};
inline constexpr Color kTileWrong{214, 60, 72, 255};
inline constexpr Color kTileLit{255, 244, 190, 255};
// The board's keyboard cursor.
inline constexpr Color kCursor{255, 255, 255, 255};
}  // namespace look

namespace ui {

Sprite Tile(const char* name, Color c, float radius = 22);

// An object with a layout rectangle.
GameObject* Node(Engine& e, GameObject* parent, const char* name);
// Filling its parent.
GameObject* Stretched(Engine& e, GameObject* parent, const char* name);
// Placed relative to a point of the parent (its centre by default), in reference pixels.
GameObject* Placed(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size,
                   Vec2 anchor = {0.5f, 0.5f});

Text* Label(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& text,
            float fontSize, Color color, bool bold = false);

// A rounded button with a one-line bold label in a child named "Label".
Button* MakeButton(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& label,
                   Color fill, float fontSize = 40, Color textColor = look::kTextLight, Vec2 anchor = {0.5f, 0.5f});

}  // namespace ui
}  // namespace pt
