// Progress codes in and out of the store: what "Copy progress" writes, and what "Paste
// progress" would change and then changes. The settings panel and the driver share these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ProgressCode.h"
#include "engine/callback.h"
#include "engine/log.h"
#include "engine/store.h"

namespace pt {

// The store's progress as a code.
std::string ExportProgressCode(const Store& store, const GameTypeTable& types);

struct ProgressPaste {
    ProgressDecoded decoded;  // the code's values, or why the code is refused
    ProgressValues merged;  // what the store will hold: the further of the two, key by key
    std::vector<std::string> changes;  // "COINS 35 -> 500", ... (empty: nothing would rise)
    std::vector<ProgressKey> keys;
    // The changes in one line: "COINS 35 -> 500, ANTONYMS LEVEL 4 -> 120".
    std::string summary() const;
};

// Reads a code against the store; changes nothing. A paste only adds: each type's level,
// its done-all flag and the counters take the further of the store's and the code's, the
// coins the larger, so nothing the store keeps for good is lowered. A code that holds a
// state the game never makes is refused: a type done while its level is short of the
// last, or a level past the list this program plays (`listLengths`, a type's loaded
// level count where known; the table's count elsewhere).
ProgressPaste CheckProgressCode(const std::string& code, const Store& store, const GameTypeTable& types,
                                const std::vector<std::int32_t>& listLengths = {});

// Writes the values that rise (a refused paste writes nothing), saves once, logs what
// changed and tells `changed` of each key written, so every text can follow at once.
void ApplyProgressPaste(const ProgressPaste& paste, Store& store, Log& log,
                        const Callback<void(const std::string& key)>& changed = {});

}  // namespace pt
