// A save reaches the disk before it replaces the old file: the temporary file is fsynced
// before the rename, and a failing fsync fails the save and keeps the old file. fsync and
// rename are wrapped at link time (-Wl,--wrap), so the store's own calls are watched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_store.h"

namespace {
std::vector<std::string> calls;
bool failFsync = false;
}  // namespace

// The names the linker's --wrap option gives the real functions and their stand-ins.
extern "C" int __real_fsync(int fd);  // NOLINT(bugprone-reserved-identifier)
extern "C" int __real_rename(const char* from, const char* to);  // NOLINT(bugprone-reserved-identifier)

extern "C" int __wrap_fsync(int fd) {  // NOLINT(bugprone-reserved-identifier)
    calls.push_back("fsync");
    if (failFsync) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {  // NOLINT(bugprone-reserved-identifier)
    calls.push_back("rename");
    return __real_rename(from, to);
}

namespace pt {

namespace {
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(SaveOrder, TheTemporaryFileIsSyncedBeforeTheRenameAndAFailedSyncKeepsTheOldFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("pt-fsync-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "p.store";
    {
        FileStoreBackend store(file.string());
        std::string error;
        calls.clear();
        ASSERT_TRUE(store.Write("old bytes\n", error)) << error;
        // The file's data first, then the rename, then the folder that holds the new name.
        ASSERT_GE(calls.size(), 2u);
        const auto rename = std::find(calls.begin(), calls.end(), "rename");
        ASSERT_NE(rename, calls.end());
        EXPECT_NE(std::find(calls.begin(), rename, "fsync"), rename) << "no fsync before the rename";
        EXPECT_NE(std::find(rename, calls.end(), "fsync"), calls.end()) << "no fsync of the folder after it";

        failFsync = true;
        calls.clear();
        EXPECT_FALSE(store.Write("new bytes\n", error));
        failFsync = false;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "rename"), calls.end()) << "renamed an unsynced file";
        EXPECT_EQ(Slurp(file), "old bytes\n");
    }
    // Nothing of the failed save is left beside the store.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "p.store" || name == "p.store.lock") << name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace pt
