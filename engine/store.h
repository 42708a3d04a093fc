// The key-value store of 32-bit integers, kept as versioned text:
//   pairtrace-store 1
//   KEY=VALUE ...
//   end
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/platform.h"

namespace pt {

struct StoreParse {
    std::map<std::string, std::int32_t> values;  // everything that could be read
    std::string problem;                        // empty when the text is sound
};

// Parses store text; never throws, whatever the bytes.
StoreParse ParseStore(const std::string& bytes);
std::string FormatStore(const std::map<std::string, std::int32_t>& values);
bool IsValidStoreKey(const std::string& key);

class Store {
public:
    Store(StoreBackend& backend, Log& log) : backend_(&backend), log_(&log) {}

    // Reads the backend. A damaged file is kept aside and reported in one error line.
    void Load();
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::int32_t GetInt(const std::string& key) const;
    void SetInt(const std::string& key, std::int32_t value);
    // Writes every value; false (and one error line) when it cannot.
    bool Save();
    const std::map<std::string, std::int32_t>& values() const { return values_; }
    bool saveFailing() const { return saveFailing_; }

private:
    StoreBackend* backend_;
    Log* log_;
    std::map<std::string, std::int32_t> values_;
    bool saveFailing_ = false;
    bool writeBlocked_ = false;  // the damaged file could not be kept aside
};

}  // namespace pt
