// The key-value store of 32-bit integers, kept as versioned text:
//   pairtrace-store 1
//   KEY=VALUE ...
//   end
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/callback.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace pt {

struct StoreParse {
    std::map<std::string, std::int32_t> values;  // everything that could be read
    std::string problem;  // empty when the text is sound
    int newerVersion = 0;  // a later format's number: not ours to read or replace
};

// Parses store text; never throws, whatever the bytes.
StoreParse ParseStore(const std::string& bytes);
std::string FormatStore(const std::map<std::string, std::int32_t>& values);
bool IsValidStoreKey(const std::string& key);

class Store {
public:
    Store(StoreBackend& backend, Log& log) : backend_(&backend), log_(&log) {}

    // Claims the backend, then reads it. A damaged file is kept aside and reported in one
    // error line; a file in use by another copy of the game is read but never written.
    void Load();
    std::int32_t GetInt(const std::string& key) const;
    void SetInt(const std::string& key, std::int32_t value);
    // Writes every value; false (and one error line) when it cannot. While saves are
    // deferred it only asks for the write, which Commit makes.
    bool Save();
    // Makes the write asked for since the last one, if any.
    bool Commit();
    // At exit: the write asked for, or the last one that failed, tried once more.
    bool Flush();
    // Deferred saves turn the writes of one game action into one save: the engine commits
    // at the end of each frame, so a kill leaves all of a level's completion or none of it.
    void DeferSaves(bool on) { defer_ = on; }
    bool savePending() const { return pending_; }
    const std::map<std::string, std::int32_t>& values() const { return values_; }
    bool saveFailing() const { return saveFailing_; }
    // Another copy of the game holds the store: this one plays on in memory.
    bool lockedOut() const { return lockedOut_; }

    // Why progress is not reaching the file, for a notice on screen: None while saves
    // land (or none was tried yet).
    enum class Trouble { None, LockedOut, LockUnusable, NewerVersion, Unusable, SaveFailing };
    Trouble trouble() const;
    // Called when trouble() changes after Load (a save fails, a later one lands).
    Callback<void()> onTroubleChanged;

private:
    bool Write();
    bool TakeLock();

    StoreBackend* backend_;
    Log* log_;
    std::map<std::string, std::int32_t> values_;
    bool saveFailing_ = false;
    bool writeBlocked_ = false;  // the file could not be read or kept aside, or is a newer program's
    bool newerVersion_ = false;
    bool lockUnusable_ = false;  // FILE.lock is there but cannot be used: no copy may save
    bool locked_ = false;
    bool lockedOut_ = false;
    bool defer_ = false;
    bool pending_ = false;
};

}  // namespace pt
