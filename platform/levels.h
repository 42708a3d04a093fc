// Where the level files come from: the copies built into the program, or a folder.
#pragma once

#include <string>

#include "scenes/Scenes.h"

namespace pt {

inline constexpr const char* kLevelFileNames[3] = {"antonyms.txt", "homophones.txt", "synonyms.txt"};

// Files larger than this are refused rather than read into memory.
inline constexpr long kMaxLevelFileBytes = 4L << 20;

LevelAssets BuiltInLevels();
// Reads DIR/antonyms.txt, ...; a file that cannot be read carries its reason in `error`.
LevelAssets LevelsFromDir(const std::string& dir);
// Reads one file with the size cap; false and a reason when it cannot.
bool ReadSmallFile(const std::string& path, long maxBytes, std::string& out, std::string& error);

}  // namespace pt
