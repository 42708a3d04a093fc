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
    // The maker's try of a first line: it plays, and nothing of it is kept.
    bool preview = false;
};

// A pack a link, a file or a pasted code brought, waiting for the player to open it (or a
// code that was refused, and why). Nothing of it is stored until then.
struct PackOffer {
    std::optional<OpenPack> pack;
    std::string code;
    std::string error;
};

class PackPlay {
public:
    PackPlay() = delete;

    // The pack the puzzle screen plays, while one is open; none plays the built-in types.
    static void SetPlaying(std::optional<OpenPack> pack);
    static const OpenPack* Playing();
    // The offer the home screen shows next; taken once.
    static void SetOffer(std::optional<PackOffer> offer);
    static std::optional<PackOffer> TakeOffer();
    static bool HasOffer();
    // The offer a code makes: the pack, or the reason it is refused.
    static PackOffer OfferOf(const std::string& linkOrCode);
    // The player opens a pack: it joins the packs opened on this device and plays.
    static void Open(const OpenPack& p, const std::string& code);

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
    // "12 PAIRS · ANTONYMS": the count and the maker's kind, as the lists show them.
    static std::string CountLine(const Pack& pack);
};

}  // namespace pt
