/*
 * Holds two process-wide slots, the open pack and the waiting offer, and turns a pack's solves
 * into stored numbers. OfferOf decodes a code, SetOffer parks the result until TakeOffer empties
 * the slot, and Open fills the playing slot. Progress is not kept in the pack object: Solve,
 * CurrentLevel, Finished and Summary go to the Progress store under names built by Key, so two
 * copies with the same id share one progress.
 */
#include "puzzle/PackPlay.h"

#include <algorithm>

#include "core/Daily.h"
#include "core/PackShelf.h"
#include "core/Progress.h"
#include "engine/text_util.h"

namespace pt {

namespace {
std::optional<OpenPack>& Current() {
    static std::optional<OpenPack> pack;
    return pack;
}

std::optional<PackOffer>& Offered() {
    static std::optional<PackOffer> offer;
    return offer;
}
}  // namespace

void PackPlay::SetPlaying(std::optional<OpenPack> pack) { Current() = std::move(pack); }
// The pointer looks into the slot itself, so do not keep it across a SetPlaying call.
const OpenPack* PackPlay::Playing() { return Current() ? &*Current() : nullptr; }

void PackPlay::SetOffer(std::optional<PackOffer> offer) { Offered() = std::move(offer); }
bool PackPlay::HasOffer() { return Offered().has_value(); }
std::optional<PackOffer> PackPlay::TakeOffer() {
    std::optional<PackOffer> o = std::move(Offered());
    // Moving from an optional leaves it engaged with a moved-from offer inside; without the reset
    // HasOffer would still say true.
    Offered().reset();
    return o;
}

PackOffer PackPlay::OfferOf(const std::string& linkOrCode) {
    PackOffer offer;
    offer.code = PackCodeOf(linkOrCode);
    PackDecoded d = DecodePack(offer.code);
    if (d.pack)
        offer.pack = OpenPack{std::move(*d.pack), d.id, false};
    else
        offer.error = d.error;
    return offer;
}

void PackPlay::Open(const OpenPack& p, const std::string& code) {
    if (!p.preview) PackShelf::Remember(code, p.id, p.pack);
    SetPlaying(p);
}

std::string PackPlay::Key(std::uint32_t id, const char* what) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex(8, '0');
    // Fills from the right, lowest four bits first: 0x2F writes F, then 2, then zeros, giving
    // 0000002F.
    for (int i = 7; i >= 0; --i, id >>= 4) hex[static_cast<size_t>(i)] = kHex[id & 15];
    return "PACK_" + hex + "_" + what;
}

std::int32_t PackPlay::CurrentLevel(const OpenPack& p) {
    const auto last = static_cast<std::int32_t>(p.pack.levels.size()) - 1;
    // An empty pack makes `last` -1; max lifts it to 0, since clamp needs its bounds in order.
    return std::clamp(Progress::GetInt(Key(p.id, "LEVEL")), 0, std::max(0, last));
}

bool PackPlay::Finished(const OpenPack& p) { return Progress::GetInt(Key(p.id, "DONE")) != 0; }

bool PackPlay::Solve(const OpenPack& p, double seconds, int hints) {
    if (p.preview) return true;
    const std::int32_t level = CurrentLevel(p);
    const std::string time = Key(p.id, "SECONDS");
    // One solve adds at most a day, and the clamp comes before the cast so the value fits 32 bits.
    // Fractions are dropped: 59.9 seconds add 59.
    Progress::SetInt(time, Progress::SaturatingAdd(Progress::GetInt(time),
                                                   static_cast<std::int32_t>(std::clamp(seconds, 0.0, 86400.0))));
    if (hints > 0) {
        const std::string h = Key(p.id, "HINTS");
        Progress::SetInt(h, Progress::SaturatingAdd(Progress::GetInt(h), hints));
    }
    // With 5 levels, a solve at level 3 stores 4 and returns false; at level 4 LEVEL stays as it
    // is and DONE is set instead.
    if (level + 1 < static_cast<std::int32_t>(p.pack.levels.size())) {
        Progress::SetInt(Key(p.id, "LEVEL"), level + 1);
        return false;
    }
    Progress::SetInt(Key(p.id, "DONE"), 1);
    return true;
}

std::string PackPlay::Summary(const OpenPack& p) {
    const std::int32_t count = static_cast<std::int32_t>(p.pack.levels.size());
    // LEVEL stops at the last index, so without the DONE test a finished pack of 12 would read 11.
    const std::int32_t solved = Finished(p) ? count : CurrentLevel(p);
    const std::int32_t hints = Progress::GetInt(Key(p.id, "HINTS"));
    return "pairtrace pack: " + p.pack.title + "\n" + std::to_string(solved) + " of " + std::to_string(count) +
           " solved, " + std::to_string(hints) + (hints == 1 ? " hint" : " hints") + ", time " +
           daily::Clock(Progress::GetInt(Key(p.id, "SECONDS")));
}

std::string PackPlay::CountLine(const Pack& pack) {
    const size_t n = pack.levels.size();
    return std::to_string(n) + (n == 1 ? " PAIR \u00b7 " : " PAIRS \u00b7 ") + ToUpper(PackKindName(pack.kind));
}

std::string PackPlay::ShortName(PackKind k) {
    switch (k) {
        case PackKind::Antonyms: return "ANTONYM";
        case PackKind::Homophones: return "HOMOPHONE";
        case PackKind::Synonyms: return "SYNONYM";
        case PackKind::Pairs: return "PARTNER";
    }
    // Reached only by a value outside the enum's names.
    return "PARTNER";
}

}  // namespace pt
