// A level file's lines and the level they describe.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

namespace pt {

// The file's lines, carriage returns dropped (a final line feed leaves one empty line).
std::vector<std::string> ReadLevelLines(const TextAsset& file);

struct LevelLine {
    std::string source;
    std::string answer;
    std::string error;  // why the line cannot be played; empty when it can
};

// Level `level` (0-based) of `lines`: "source-answer", an answer the board can hold.
LevelLine ParseLevel(const std::vector<std::string>& lines, long long level);

}  // namespace pt
