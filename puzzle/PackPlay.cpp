#include "puzzle/PackPlay.h"

#include <algorithm>

#include "core/Daily.h"
#include "core/Progress.h"

namespace pt {

namespace {
std::optional<OpenPack>& Current() {
    static std::optional<OpenPack> pack;
    return pack;
}
}  // namespace

void PackPlay::SetPlaying(std::optional<OpenPack> pack) { Current() = std::move(pack); }
const OpenPack* PackPlay::Playing() { return Current() ? &*Current() : nullptr; }

std::string PackPlay::Key(std::uint32_t id, const char* what) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex(8, '0');
    for (int i = 7; i >= 0; --i, id >>= 4) hex[static_cast<size_t>(i)] = kHex[id & 15];
    return "PACK_" + hex + "_" + what;
}

std::int32_t PackPlay::CurrentLevel(const OpenPack& p) {
    const auto last = static_cast<std::int32_t>(p.pack.levels.size()) - 1;
    return std::clamp(Progress::GetInt(Key(p.id, "LEVEL")), 0, std::max(0, last));
}

bool PackPlay::Finished(const OpenPack& p) { return Progress::GetInt(Key(p.id, "DONE")) != 0; }

bool PackPlay::Solve(const OpenPack& p, double seconds, int hints) {
    const std::int32_t level = CurrentLevel(p);
    const std::string time = Key(p.id, "SECONDS");
    Progress::SetInt(time, Progress::SaturatingAdd(Progress::GetInt(time),
                                                   static_cast<std::int32_t>(std::clamp(seconds, 0.0, 86400.0))));
    if (hints > 0) {
        const std::string h = Key(p.id, "HINTS");
        Progress::SetInt(h, Progress::SaturatingAdd(Progress::GetInt(h), hints));
    }
    if (level + 1 < static_cast<std::int32_t>(p.pack.levels.size())) {
        Progress::SetInt(Key(p.id, "LEVEL"), level + 1);
        return false;
    }
    Progress::SetInt(Key(p.id, "DONE"), 1);
    return true;
}

std::string PackPlay::Summary(const OpenPack& p) {
    const std::int32_t count = static_cast<std::int32_t>(p.pack.levels.size());
    const std::int32_t solved = Finished(p) ? count : CurrentLevel(p);
    const std::int32_t hints = Progress::GetInt(Key(p.id, "HINTS"));
    return "pairtrace pack: " + p.pack.title + "\n" + std::to_string(solved) + " of " + std::to_string(count) +
           " solved, " + std::to_string(hints) + (hints == 1 ? " hint" : " hints") + ", time " +
           daily::Clock(Progress::GetInt(Key(p.id, "SECONDS")));
}

std::string PackPlay::ShortName(PackKind k) {
    switch (k) {
        case PackKind::Antonyms: return "ANTONYM";
        case PackKind::Homophones: return "HOMOPHONE";
        case PackKind::Synonyms: return "SYNONYM";
        case PackKind::Pairs: return "PARTNER";
    }
    return "PARTNER";
}

}  // namespace pt
