/*
 * Expands the rows of core/game_types.def into one shared table, built on the first call, and
 * words the valid row indexes for messages.
 */
#include "core/GameTypes.h"

namespace pt {

const GameTypeTable& BuiltInGameTypes() {
    static const GameTypeTable table{
#define GAME_TYPE(id, name, shortName, levels, button, example, definition) \
    GameType{#id, name, shortName, levels, button, example, definition},
#include "core/game_types.def"
#undef GAME_TYPE
    };
    return table;
}

std::string TypeIndexRange(size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        // A single type gets no separator: just "0".
        if (i > 0) s += i + 1 == count ? " or " : ", ";
        s += std::to_string(i);
    }
    return s;
}

}  // namespace pt
