// The game's look: its palette and the few widget shapes every screen is built from.
// Shared by the scenes and the built-in test ads, so both look like one game.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace pt {

namespace look {
// Cell skins differ in lightness by 3:1, or by a border one has and the other lacks, so
// colour-blind players tell them apart too (tools/contrast measures it).
inline constexpr Color kTileNormal{46, 60, 104, 255};
inline constexpr Color kTileHighlight{255, 211, 64, 255};
inline constexpr Color kTileHint{14, 120, 112, 255};
inline constexpr Color kTileHintBorder{255, 255, 255, 255};
// The answer on a solve.
inline constexpr Color kTileSolved{224, 252, 230, 255};
inline constexpr Color kTileSolvedBorder{36, 148, 72, 255};
inline constexpr float kTileBorder = 8;  // reference pixels
inline constexpr Color kSegment{255, 128, 32, 235};
inline constexpr Color kDim{0, 0, 0, 170};
inline constexpr Color kCard{246, 247, 251, 255};
inline constexpr Color kCardText{28, 32, 48, 255};
inline constexpr Color kCardMuted{80, 88, 116, 255};
inline constexpr Color kAccent{56, 86, 200, 255};
inline constexpr Color kAccentLight{120, 200, 140, 255};  // a switch that is on
inline constexpr Color kSwitchOff{30, 34, 54, 255};
inline constexpr Color kSecondary{74, 84, 118, 255};
inline constexpr Color kTextLight{240, 242, 250, 255};
inline constexpr Color kTextMuted{170, 178, 204, 255};
// Letters on a plain or revealed cell, and on a traced or solved one.
inline constexpr Color kLetter{255, 255, 255, 255};
inline constexpr Color kLetterTraced{0, 0, 0, 255};
// The day's pair, the coin balance, and a wrong trace's flash.
inline constexpr Color kDaily{160, 56, 24, 255};
inline constexpr Color kCoin{255, 211, 64, 255};
inline constexpr Color kTileWrong{214, 60, 72, 255};
inline constexpr Color kWrongNote{168, 36, 48, 255};  // the pill behind a wrong trace's letters
// The board's keyboard cursor.
inline constexpr Color kCursor{255, 255, 255, 255};
}  // namespace look

namespace ui {

Sprite Tile(const char* name, Color c, float radius = 22);
// A tile with a border of `border` colour inside its edge.
Sprite BorderedTile(const char* name, Color c, Color border, float width = look::kTileBorder, float radius = 22);

// An object with a layout rectangle.
GameObject* Node(Engine& e, GameObject* parent, const char* name);
// Filling its parent.
GameObject* Stretched(Engine& e, GameObject* parent, const char* name);
// Placed relative to a point of the parent (its centre by default), in reference pixels.
GameObject* Placed(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, Vec2 anchor = {0.5f, 0.5f});

// The layer of panels and dialogs, over the screen and its HUD.
inline constexpr int kPanelLayer = 10;
// A modal panel, hidden: a dimmed screen that swallows taps, and a card on it at `cardCentre`.
GameObject* ModalPanel(Engine& e, GameObject* parent, const char* name, Vec2 cardSize, GameObject** card,
                       Vec2 cardCentre = {0, 40});

// Where `o` stands instead on a screen wider than tall, in wide reference pixels.
void Wide(GameObject* o, Vec2 centre, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
inline void Wide(Component* c, Vec2 centre, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    Wide(c->gameObject, centre, size, anchor);
}

Text* Label(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& text,
            float fontSize, Color color, bool bold = false);

// A screen reader's heading at `level` (1 the screen's title, 2 a panel's, 3 a group's).
Text* Heading(Text* t, int level);

// A rounded button with a one-line bold label in a child named "Label".
Button* MakeButton(Engine& e, GameObject* parent, const char* name, Vec2 centre, Vec2 size, const std::string& label,
                   Color fill, float fontSize = 40, Color textColor = look::kTextLight, Vec2 anchor = {0.5f, 0.5f});

}  // namespace ui
}  // namespace pt
