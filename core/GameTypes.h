// The table of game types: everything that differs between antonyms, homophones and
// synonyms. Screens, the level loader and the range checks loop over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace pt {

struct GameType {
    std::string id;  // level file stem: data/levels/<id>.txt
    std::string name;  // "ANTONYMS": the HUD title and the level-complete panel
    std::string shortName;  // "ANTONYM": the prompt and the definition's title
    std::int32_t levelCount;  // levels the title counts ("LEVEL 2/344")
    std::string button;  // the home screen's button field, e.g. btnAnto
    std::string example;  // the home button's second line
    std::string definition;  // the how-to-play text

    std::string levelFile() const { return id + ".txt"; }
    std::string meaningsFile() const { return id + ".meanings"; }
    std::string alsoFile() const { return id + ".also"; }  // other right answers
};

using GameTypeTable = std::vector<GameType>;

// The shipped types, from core/game_types.def.
const GameTypeTable& BuiltInGameTypes();

// The game types with their level files, meanings files and accepted-answer files, row
// for row (a type without meanings or other answers has an empty text there).
struct GameCatalog {
    GameTypeTable types;
    std::vector<TextAsset> levels;
    std::vector<TextAsset> meanings;
    std::vector<TextAsset> also;
};

// "0, 1 or 2" for three types: the valid stored indexes, as a warning names them.
std::string TypeIndexRange(size_t count);

}  // namespace pt
