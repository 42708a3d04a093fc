// The packs opened on this device, newest first, for the home screen's list. They are kept
// beside the integer store, never in it (its format and keys stay as they are), as text:
//
//   pairtrace-packs 1
//   PK1-...            (one pack's code a line, newest first)
//   end
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Pack.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace pt {

struct ShelfPack {
    std::string code;
    std::uint32_t id = 0;
    Pack pack;
};

inline constexpr size_t kShelfMax = 30;  // packs kept; the oldest goes first

struct ShelfRead {
    std::vector<ShelfPack> packs;  // every line that could be read, in order
    std::string problem;  // empty when the text is sound
};

// Reads shelf text; never throws, whatever the bytes.
ShelfRead ReadShelf(const std::string& bytes);
std::string ShelfText(const std::vector<ShelfPack>& packs);

class PackShelf {
public:
    PackShelf() = delete;

    // Reads the shelf's store (null: none is kept). A damaged one is kept aside and said
    // in one error line, and what could be read stays listed; `canSave` false (another
    // copy holds the progress store) keeps it from being written.
    static void Attach(StoreBackend* backend, Log* log, bool canSave);
    static const std::vector<ShelfPack>& Packs();
    // A pack the player opened goes to the top of the list (once: opened again, it moves).
    static void Remember(const std::string& code, std::uint32_t id, const Pack& pack);
    static void Forget(std::uint32_t id);
};

}  // namespace pt
