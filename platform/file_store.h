// Store bytes in a file, replaced atomically: temporary file, fsync, rename, fsync folder.
#pragma once

#include <string>

#include "engine/platform.h"

namespace pt {

class FileStoreBackend final : public StoreBackend {
public:
    explicit FileStoreBackend(std::string path) : path_(std::move(path)) {}
    ReadResult Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    bool KeepAside(const std::string& bytes, std::string& where, std::string& error) override;
    std::string Describe() const override { return path_; }

    // Larger files are not a store of ours; reading stops there.
    static constexpr long kMaxBytes = 1 << 20;

private:
    std::string path_;
    // The last Read stopped at kMaxBytes: the bytes in hand are not the whole file.
    bool readCut_ = false;
};

// The user's data folder for the store: $XDG_DATA_HOME/pairtrace, else ~/.local/share/pairtrace.
std::string DefaultStorePath();
// mkdir -p; false with a message when it cannot.
bool MakeDirs(const std::string& dir, std::string& error);

}  // namespace pt
