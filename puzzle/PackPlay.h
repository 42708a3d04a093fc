// Playing a pack: which of its levels opens, what a solve changes, and the summary a
// student shares back. A pack's progress lives in store keys of its own, named by the
// pack's number ("PACK_1A2B3C4D_LEVEL"), and never touches the built-in types' keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Pack.h"

namespace pt {

struct OpenPack {
    Pack pack;
    std::uint32_t id = 0;
};

class PackPlay {
public:
    PackPlay() = delete;

    // The pack the puzzle screen plays, while one is open; none plays the built-in types.
    static void SetPlaying(std::optional<OpenPack> pack);
    static const OpenPack* Playing();

    // "PACK_1A2B3C4D_" + what.
    static std::string Key(std::uint32_t id, const char* what);
    // The level that opens: the first not yet solved, or the last once all are.
    static std::int32_t CurrentLevel(const OpenPack& p);
    static bool Finished(const OpenPack& p);
    // A solved level of the pack: the next one, or the pack done; its time and hints are
    // added to the pack's own. True when the pack is now finished.
    static bool Solve(const OpenPack& p, double seconds, int hints);
    // The student's text to share back: title, solved, hints, time.
    static std::string Summary(const OpenPack& p);
    // The prompt's word for a kind ("ANTONYM", "PARTNER").
    static std::string ShortName(PackKind k);
};

}  // namespace pt
