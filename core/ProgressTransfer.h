// Progress codes in and out of the store: what "Copy progress" writes, and what "Paste
// progress" would change and then changes. The settings panel and the driver share these.
#pragma once

#include <string>
#include <vector>

#include "core/ProgressCode.h"
#include "engine/log.h"
#include "engine/store.h"

namespace pt {

// The store's progress as a code.
std::string ExportProgressCode(const Store& store, const GameTypeTable& types);

struct ProgressPaste {
    ProgressDecoded decoded;           // the values, or why the code is refused
    std::vector<std::string> changes;  // "COINS 35 -> 500", ... (empty: nothing would change)
    std::vector<ProgressKey> keys;
    // The changes in one line: "COINS 35 -> 500, ANTONYMS LEVEL 4 -> 120".
    std::string summary() const;
};

// Reads a code against the store; changes nothing.
ProgressPaste CheckProgressCode(const std::string& code, const Store& store, const GameTypeTable& types);

// Writes the values that differ (a refused paste writes nothing), saves once and logs
// what changed.
void ApplyProgressPaste(const ProgressPaste& paste, Store& store, Log& log);

}  // namespace pt
