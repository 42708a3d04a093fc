/*
 * Holds the list of opened packs for the whole process and mirrors it to a text store. Attach
 * comes first: it replaces that state and fills the list through ReadShelf. Remember and Forget
 * then edit the list in memory and call Save, which writes it whole through ShelfText. Without a
 * backend, or with saving off, the list still works but lasts only for the run.
 */
#include "core/PackShelf.h"

#include <algorithm>

namespace pt {

namespace {

constexpr const char* kHeader = "pairtrace-packs 1";

struct ShelfState {
    StoreBackend* backend = nullptr;
    Log* log = nullptr;
    bool canSave = false;
    std::vector<ShelfPack> packs;
};

ShelfState& State() {
    static ShelfState s;
    return s;
}

// A failed write is logged and no more: the list in memory stays as it is, and the next change
// tries again with the whole text.
void Save() {
    ShelfState& s = State();
    if (!s.backend || !s.canSave) return;
    std::string error;
    if (!s.backend->Write(ShelfText(s.packs), error) && s.log != nullptr)
        s.log->Error("cannot save the list of packs to " + s.backend->Describe() + ": " + error);
}

}  // namespace

ShelfRead ReadShelf(const std::string& bytes) {
    ShelfRead out;
    std::vector<std::string> lines;
    size_t from = 0;
    // The bound is <= so that text ending in a newline yields one last empty piece, dropped below.
    // Empty input also gives one empty piece, and so fails the header check.
    while (from <= bytes.size()) {
        size_t nl = bytes.find('\n', from);
        if (nl == std::string::npos) nl = bytes.size();
        lines.push_back(bytes.substr(from, nl - from));
        from = nl + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines[0] != kHeader) {
        out.problem = "the first line is not \"" + std::string(kHeader) + "\"";
        return out;
    }
    bool ended = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == "end" && i + 1 == lines.size()) {
            ended = true;
            break;
        }
        PackDecoded d = DecodePack(lines[i]);
        if (!d.pack) {
            if (out.problem.empty()) out.problem = "line " + std::to_string(i + 1) + ": " + d.error;
            continue;
        }
        // The first of two equal ids wins, being the newer. Packs past kShelfMax are left out
        // without counting as a problem.
        const bool seen =
            std::any_of(out.packs.begin(), out.packs.end(), [&](const ShelfPack& p) { return p.id == d.id; });
        if (!seen && out.packs.size() < kShelfMax) out.packs.push_back({lines[i], d.id, std::move(*d.pack)});
    }
    if (!ended && out.problem.empty()) out.problem = "it is cut short (no end line)";
    return out;
}

std::string ShelfText(const std::vector<ShelfPack>& packs) {
    std::string out = std::string(kHeader) + "\n";
    for (const ShelfPack& p : packs) out += p.code + "\n";
    return out + "end\n";
}

void PackShelf::Attach(StoreBackend* backend, Log* log, bool canSave) {
    ShelfState& s = State();
    s = ShelfState{backend, log, canSave, {}};
    if (!backend) return;
    std::string bytes, error;
    const StoreBackend::ReadResult r = backend->Read(bytes, error);
    if (r == StoreBackend::ReadResult::Missing) return;
    if (r == StoreBackend::ReadResult::Error) {
        // Unread is not empty: nothing may write over it this run.
        s.canSave = false;
        if (log) log->Error("cannot read the list of packs in " + backend->Describe() + ": " + error);
        return;
    }
    ShelfRead read = ReadShelf(bytes);
    s.packs = std::move(read.packs);
    if (read.problem.empty()) return;
    std::string where, why;
    // The damaged bytes must be put aside before any Save can replace them with the shorter list;
    // if that fails, saving is turned off.
    if (!backend->KeepAside(bytes, where, why)) {
        s.canSave = false;
        if (log)
            log->Error("the list of packs in " + backend->Describe() + " is damaged (" + read.problem +
                       ") and cannot be kept aside (" + why + "); it is not written this run");
        return;
    }
    if (log)
        log->Error("the list of packs in " + backend->Describe() + " is damaged (" + read.problem + "); kept as " +
                   where + ", " + std::to_string(s.packs.size()) + " packs read from it");
}

const std::vector<ShelfPack>& PackShelf::Packs() { return State().packs; }

void PackShelf::Remember(const std::string& code, std::uint32_t id, const Pack& pack) {
    std::vector<ShelfPack>& packs = State().packs;
    // Erasing before inserting keeps ids unique: 7 opened again turns 5, 7, 9 into 7, 5, 9.
    std::erase_if(packs, [id](const ShelfPack& p) { return p.id == id; });
    packs.insert(packs.begin(), ShelfPack{code, id, pack});
    if (packs.size() > kShelfMax) packs.resize(kShelfMax);
    Save();
}

void PackShelf::Forget(std::uint32_t id) {
    std::vector<ShelfPack>& packs = State().packs;
    const size_t before = packs.size();
    std::erase_if(packs, [id](const ShelfPack& p) { return p.id == id; });
    // An id that is not listed causes no write.
    if (packs.size() != before) Save();
}

}  // namespace pt
