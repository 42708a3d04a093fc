// The game's icons, drawn by the engine from a few dots, boxes and lines, so they are as
// sharp at every size and cost no image file. Each sits beside a word that stays: the
// word is what a screen reader says.
#pragma once

#include "engine/engine.h"

namespace pt::ui {

enum class Icon { Coin, Menu, Hint, Sound, Share };

// The icon's parts in `ink`, with its cut-out details in `back` (the colour it sits on).
std::vector<Drawing::Part> IconParts(Icon icon, Color ink, Color back);

// An icon of `size` reference pixels centred at `centre` from `anchor` of its parent.
GameObject* AddIcon(Engine& e, GameObject* parent, Icon icon, Vec2 centre, float size, Color ink, Color back,
                    Vec2 anchor = {0.5f, 0.5f});

// A button's icon at its left, its word moved right to make room.
GameObject* AddButtonIcon(Engine& e, Button* button, Icon icon, float size, Color ink, Color back);

}  // namespace pt::ui
