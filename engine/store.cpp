#include "engine/store.h"

#include <algorithm>

#include "engine/text_util.h"

namespace pt {

namespace {
constexpr const char* kHeader = "pairtrace-store 1";
constexpr const char* kHeaderPrefix = "pairtrace-store ";
constexpr const char* kEnd = "end";

// The format number of a later program's header ("pairtrace-store 2"), else 0.
int NewerVersion(const std::string& line) {
    const std::string prefix = kHeaderPrefix;
    if (line.compare(0, prefix.size(), prefix) != 0) return 0;
    int v = 0;
    return ParseWhole(line.substr(prefix.size()), v) && v > 1 ? v : 0;
}

// The first line: false, with the problem in `out`, when the rest is not ours to read.
bool ReadHeader(const std::string& line, StoreParse& out) {
    if (const int v = NewerVersion(line)) {
        out.newerVersion = v;
        out.problem = "written by a newer version of pairtrace (store version " + std::to_string(v) + ")";
        return false;
    }
    if (line != kHeader) {
        out.problem = "not a pairtrace store (bad first line)";
        return false;
    }
    return true;
}

// A KEY=VALUE line into `values`: what is wrong with it, or empty. A key seen before
// takes the later value.
std::string ReadValueLine(const std::string& line, std::map<std::string, std::int32_t>& values) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return "no '='";
    std::string key = line.substr(0, eq);
    if (!IsValidStoreKey(key)) return "bad key";
    std::int32_t v = 0;
    if (!ParseWhole(line.substr(eq + 1), v)) return "bad value for " + key;
    const bool twice = values.contains(key);
    values[key] = v;
    return twice ? "key " + key + " twice" : "";
}
}  // namespace

bool IsValidStoreKey(const std::string& key) {
    if (key.empty() || key.size() > 200) return false;
    return std::none_of(key.begin(), key.end(), [](unsigned char c) { return c <= ' ' || c >= 127 || c == '='; });
}

StoreParse ParseStore(const std::string& bytes) {
    StoreParse out;
    if (bytes.empty()) {
        out.problem = "the file is empty";
        return out;
    }
    size_t pos = 0;
    int lineNo = 0;
    bool sawEnd = false;
    auto fail = [&](const std::string& why) {
        if (out.problem.empty() && !why.empty()) out.problem = "line " + std::to_string(lineNo) + ": " + why;
    };
    while (pos < bytes.size()) {
        size_t nl = bytes.find('\n', pos);
        const bool terminated = nl != std::string::npos;
        if (!terminated) nl = bytes.size();
        std::string line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // A file that went through an editor or a transfer with CRLF line ends reads the same.
        if (terminated && !line.empty() && line.back() == '\r') line.pop_back();
        if (!terminated) fail("unterminated last line (truncated file?)");
        if (lineNo == 1) {
            if (!ReadHeader(line, out)) return out;
        } else if (sawEnd) {
            fail("text after the end line");
            break;
        } else if (line == kEnd) {
            sawEnd = true;
        } else {
            fail(ReadValueLine(line, out.values));
        }
    }
    if (!sawEnd) fail("no end line (truncated file?)");
    return out;
}

std::string FormatStore(const std::map<std::string, std::int32_t>& values) {
    std::string s = kHeader;
    s += '\n';
    for (const auto& [k, v] : values) {
        s += k;
        s += '=';
        s += std::to_string(v);
        s += '\n';
    }
    s += kEnd;
    s += '\n';
    return s;
}

bool Store::TakeLock() {
    if (locked_ || lockedOut_ || lockUnusable_) return locked_;
    std::string error;
    switch (backend_->Lock(error)) {
        case StoreBackend::LockResult::Held: locked_ = true; return true;
        case StoreBackend::LockResult::Elsewhere:
            lockedOut_ = true;
            log_->Error("store: " + backend_->Describe() +
                        " is in use by another copy of pairtrace; this one plays on without saving its progress");
            return false;
        case StoreBackend::LockResult::Unavailable:
            // Without a reason (a folder not made yet) the save itself says what is wrong
            // and the lock is taken at the next one. A lock that is there but cannot be
            // had is another matter: saving without it could wipe another copy's progress.
            if (error.empty()) return false;
            lockUnusable_ = true;
            log_->Error("store: cannot lock " + backend_->Describe() + " (" + error +
                        "); this copy plays on without saving its progress");
            return false;
    }
    return false;
}

void Store::Load() {
    TakeLock();
    std::string bytes, error;
    switch (backend_->Read(bytes, error)) {
        case StoreBackend::ReadResult::Missing: values_.clear(); return;
        case StoreBackend::ReadResult::Error: {
            // Unreadable: do not write over it later either.
            writeBlocked_ = true;
            log_->Error("store: cannot read " + backend_->Describe() + ": " + error +
                        "; progress will not be saved this run");
            return;
        }
        case StoreBackend::ReadResult::Ok: break;
    }
    StoreParse p = ParseStore(bytes);
    if (p.newerVersion) {
        // A later program's progress: left exactly as it is, for that program.
        values_.clear();
        writeBlocked_ = true;
        newerVersion_ = true;
        log_->Error("store: " + backend_->Describe() + " was " + p.problem +
                    "; it is kept as it is and progress will not be saved this run");
        return;
    }
    values_ = std::move(p.values);
    // The copy that holds the file keeps a damaged one aside; this one only reads it.
    if (p.problem.empty() || lockedOut_ || lockUnusable_) return;
    std::string where, err;
    if (backend_->KeepAside(bytes, where, err)) {
        log_->Error("store: " + backend_->Describe() + " is damaged (" + p.problem + "); kept as " + where +
                    "; starting from the " + std::to_string(values_.size()) + " values that could be read");
    } else {
        writeBlocked_ = true;
        log_->Error("store: " + backend_->Describe() + " is damaged (" + p.problem + ") and could not be kept aside (" +
                    err + "); progress will not be saved this run");
    }
}

std::int32_t Store::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Store::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }

bool Store::Save() {
    if (!defer_) return Write();
    pending_ = true;
    return !writeBlocked_ && !lockedOut_ && !lockUnusable_ && !saveFailing_;
}

bool Store::Commit() { return pending_ ? Write() : !saveFailing_; }

bool Store::Flush() { return pending_ || saveFailing_ ? Write() : true; }

Store::Trouble Store::trouble() const {
    if (lockedOut_) return Trouble::LockedOut;
    if (lockUnusable_) return Trouble::LockUnusable;
    if (newerVersion_) return Trouble::NewerVersion;
    if (writeBlocked_) return Trouble::Unusable;
    if (saveFailing_) return Trouble::SaveFailing;
    return Trouble::None;
}

bool Store::Write() {
    pending_ = false;
    if (writeBlocked_ || lockedOut_ || lockUnusable_) return false;
    // A store first seen without a folder is locked once the folder is there.
    if (!locked_ && !TakeLock() && (lockedOut_ || lockUnusable_)) {
        if (onTroubleChanged) onTroubleChanged();
        return false;
    }
    std::string error;
    if (backend_->Write(FormatStore(values_), error)) {
        if (saveFailing_) {
            log_->Info("store: saved to " + backend_->Describe() + " again");
            saveFailing_ = false;
            if (onTroubleChanged) onTroubleChanged();
        }
        return true;
    }
    // One line per failing streak; the values stay in memory and the next save retries.
    if (!saveFailing_) {
        log_->Error("store: cannot save to " + backend_->Describe() + ": " + error);
        saveFailing_ = true;
        if (onTroubleChanged) onTroubleChanged();
    }
    return false;
}

}  // namespace pt
