// Where the level files come from: the copies built into the program, or a folder.
#pragma once

#include <string>

#include "core/GameTypes.h"

namespace pt {

// Files larger than this are refused rather than read into memory.
inline constexpr long kMaxLevelFileBytes = 4L << 20;

// The shipped game types with the level files built into the program.
GameCatalog BuiltInCatalog();
// The same types with their level files read from DIR (DIR/antonyms.txt, ...); a file
// that cannot be read carries its reason in `error`. Meanings files (DIR/antonyms.meanings)
// are read where present.
GameCatalog CatalogFromDir(const std::string& dir);

}  // namespace pt
