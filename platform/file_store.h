// Store bytes in a file, replaced atomically: a fresh temporary file, fsync, rename, fsync
// folder. A lock file beside it (FILE.lock) tells a second copy of the game that the
// store is taken.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform.h"

namespace pt {

class FileStoreBackend final : public StoreBackend {
public:
    explicit FileStoreBackend(std::string path) : path_(std::move(path)) {}
    ~FileStoreBackend() override;
    FileStoreBackend(const FileStoreBackend&) = delete;
    FileStoreBackend& operator=(const FileStoreBackend&) = delete;

    ReadResult Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    bool KeepAside(const std::string& bytes, std::string& where, std::string& error) override;
    std::string Describe() const override { return path_; }
    // An advisory lock (flock) on FILE.lock, held until the backend is destroyed. Taking
    // it also clears temporary files that a killed copy left behind.
    LockResult Lock(std::string& error) override;

    // Larger files are not a store of ours; reading stops there.
    static constexpr long kMaxBytes = 1 << 20;
    // Damaged copies kept beside the store: the newest ones; older ones are removed.
    static constexpr int kKeepDamaged = 5;
    // Where temporary names come from (FILE.tmp.SUFFIX): random unless a test plants
    // files at the names it hands out.
    std::function<std::string()> tempSuffix;

private:
    std::string NextTempName();
    void RemoveStaleTemporaries();

    std::string path_;
    int lockFd_ = -1;
    // The last Read stopped at kMaxBytes: the bytes in hand are not the whole file.
    bool readCut_ = false;
    // The permissions of the file last read, which a damaged copy keeps.
    mode_t mode_ = 0644;
};

// The user's data folder for the store: $XDG_DATA_HOME/pairtrace, else ~/.local/share/pairtrace;
// empty when neither is set.
std::string DefaultStorePath();
// The list of packs opened on this device, in a file of its own beside the store's
// (STORE.packs), or in memory when the store is.
std::unique_ptr<StoreBackend> ShelfBeside(const std::string* storePath);
// mkdir -p; false with a message when it cannot.
bool MakeDirs(const std::string& dir, std::string& error);

}  // namespace pt
