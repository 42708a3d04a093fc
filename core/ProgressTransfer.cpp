#include "core/ProgressTransfer.h"

namespace pt {

std::string ProgressPaste::summary() const {
    std::string out;
    for (const std::string& c : changes) out += (out.empty() ? "" : ", ") + c;
    return out;
}

std::string ExportProgressCode(const Store& store, const GameTypeTable& types) {
    return EncodeProgress(ProgressValuesOf(ProgressCodeKeys(types), store.values()));
}

ProgressPaste CheckProgressCode(const std::string& code, const Store& store, const GameTypeTable& types) {
    ProgressPaste p;
    p.keys = ProgressCodeKeys(types);
    p.decoded = DecodeProgress(code, p.keys);
    if (p.decoded.ok()) p.changes = ProgressChanges(p.keys, ProgressValuesOf(p.keys, store.values()), p.decoded.values);
    return p;
}

void ApplyProgressPaste(const ProgressPaste& paste, Store& store, Log& log) {
    if (!paste.decoded.ok()) return;
    if (paste.changes.empty()) {
        log.Info("progress pasted: nothing to change");
        return;
    }
    const ProgressValues now = ProgressValuesOf(paste.keys, store.values());
    for (size_t i = 0; i < paste.keys.size(); ++i)
        if (now[i] != paste.decoded.values[i]) store.SetInt(paste.keys[i].key, paste.decoded.values[i]);
    store.Save();
    log.Info("progress pasted: " + paste.summary());
}

}  // namespace pt
