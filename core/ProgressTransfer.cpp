/*
 * Turns the store's progress into a code and brings a code back in two steps: CheckProgressCode
 * works out the merge without writing, then ApplyProgressPaste writes it. Values travel as lists
 * lined up with the keys, so index i means the same key in the code, the store and the merge.
 * ProgressPaste carries the result between the steps, and a refusal inside it stops the second
 * before it touches the store.
 */
#include "core/ProgressTransfer.h"

#include <algorithm>

#include "core/Progress.h"

namespace pt {

std::string ProgressPaste::summary() const {
    std::string out;
    for (const std::string& c : changes) out += (out.empty() ? "" : ", ") + c;
    return out;
}

std::string ExportProgressCode(const Store& store, const GameTypeTable& types) {
    return EncodeProgress(ProgressValuesOf(ProgressCodeKeys(types), store.values()));
}

namespace {

// Gives keys.size() when the key is absent, so test the result before indexing with it.
size_t KeyIndex(const std::vector<ProgressKey>& keys, const std::string& key) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].key == key) return i;
    return keys.size();
}

// Why the code's values are a state the game never makes, or an empty text.
ProgressDecoded CheckState(const ProgressDecoded& d, const std::vector<ProgressKey>& keys, const GameTypeTable& types,
                           const std::vector<std::int32_t>& listLengths) {
    for (size_t t = 0; t < types.size(); ++t) {
        const std::string n = "_" + std::to_string(t);
        const size_t li = KeyIndex(keys, Progress::KEY_CURRENT_LEVEL + n);
        const size_t di = KeyIndex(keys, Progress::KEY_DONE_ALL + n);
        if (li >= d.values.size() || di >= d.values.size()) continue;
        std::int32_t count = types[t].levelCount;
        // The shorter count wins: a table saying 120 and a loaded list of 100 give count 100 and
        // last 99.
        if (t < listLengths.size() && listLengths[t] < count) count = listLengths[t];
        const std::int32_t last = count > 0 ? count - 1 : 0;
        const std::int32_t level = d.values[li];
        // Stored levels start at 0 and the message counts from 1; 1LL widens the sum, so the
        // largest int32 does not overflow.
        if (level > last)
            return RefusedCode(CodeProblem::OutOfRange, types[t].name + " LEVEL " + std::to_string(level + 1LL) +
                                                            " (THIS GAME HAS " + std::to_string(count) + ")");
        if (d.values[di] == 1 && level != last)
            return RefusedCode(
                CodeProblem::Impossible,
                types[t].name + " ALL DONE AT LEVEL " + std::to_string(level + 1LL) + " OF " + std::to_string(count));
    }
    return d;
}

}  // namespace

ProgressPaste CheckProgressCode(const std::string& code, const Store& store, const GameTypeTable& types,
                                const std::vector<std::int32_t>& listLengths) {
    ProgressPaste p;
    p.keys = ProgressCodeKeys(types);
    p.decoded = DecodeProgress(code, p.keys);
    // Only a decoded code has one value per key to check; an earlier refusal keeps its own reason.
    if (p.decoded.ok()) p.decoded = CheckState(p.decoded, p.keys, types, listLengths);
    if (!p.decoded.ok()) return p;
    const ProgressValues now = ProgressValuesOf(p.keys, store.values());
    p.merged = now;
    // Store 35 and code 500 give 500; store 500 and code 35 stay at 500.
    for (size_t i = 0; i < p.keys.size(); ++i) p.merged[i] = std::max(now[i], p.decoded.values[i]);
    p.changes = ProgressChanges(p.keys, now, p.merged);
    return p;
}

void ApplyProgressPaste(const ProgressPaste& paste, Store& store, Log& log,
                        const Callback<void(const std::string& key)>& changed) {
    if (!paste.decoded.ok()) return;
    if (paste.changes.empty()) {
        log.Info("progress pasted: nothing to change");
        return;
    }
    // Read afresh, as the store may have moved since the check: coins now at 600 are not lowered
    // to a merged 500.
    const ProgressValues now = ProgressValuesOf(paste.keys, store.values());
    std::vector<std::string> written;
    for (size_t i = 0; i < paste.keys.size() && i < paste.merged.size(); ++i)
        if (paste.merged[i] > now[i]) {
            store.SetInt(paste.keys[i].key, paste.merged[i]);
            written.push_back(paste.keys[i].key);
        }
    // A copy that cannot save must not say the paste is kept.
    if (store.Save())
        log.Info("progress pasted: " + paste.summary());
    else
        log.Warning("progress pasted for this run only, not saved: " + paste.summary());
    // Told only after every write and the save, so a listener that reads other keys sees the whole
    // paste.
    if (changed)
        for (const std::string& k : written) changed(k);
}

}  // namespace pt
