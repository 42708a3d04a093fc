// The store's file on a folder an attacker can write to, and with a second copy running:
// planted temporary names, stale temporaries, the lock, damaged copies that pile up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/store.h"
#include "platform/file_store.h"
#include "slurp.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
using test::Slurp;

class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char t[] = "/tmp/pairtrace-planted-XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        path = dir + "/p.store";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Loads the store at `path`; the one line that loading logged.
    std::string LoadLoggingOneLine(Store& s, Log& log) {
        s.Load();
        const auto lines = log.TakeNew();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::string() : lines[0].text;
    }
    std::string dir, path;
};

// Anything at the temporary name is skipped, never written through or waited on.
TEST_F(StoreFolder, PlantedFilesAtTheTemporaryNamesAreSkipped) {
    std::ofstream(dir + "/victim") << "precious\n";
    struct Plant {
        const char* what;
        void (*make)(const std::string& at, const std::string& dir);
    };
    const Plant plants[] = {
        {"a link to another file",
         [](const std::string& at, const std::string& d) { fs::create_symlink(d + "/victim", at); }},
        {"a dangling link",
         [](const std::string& at, const std::string& d) { fs::create_symlink(d + "/nowhere", at); }},
        {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& at, const std::string&) { fs::create_directory(at); }},
    };
    // Every kind at once, at the first names the backend will try; then the next is free.
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(plants); ++i) {
        names.push_back("planted" + std::to_string(i));
        plants[i].make(path + ".tmp." + names.back(), dir);
    }
    names.emplace_back("fresh000");
    size_t next = 0;
    FileStoreBackend b(path);
    b.tempSuffix = [&] { return names.at(next++ % names.size()); };
    std::string err;
    ASSERT_TRUE(b.Write("pairtrace-store 1\nTOTAL_COIN=5\nend\n", err)) << err;
    EXPECT_EQ(next, names.size());
    EXPECT_EQ(Slurp(path), "pairtrace-store 1\nTOTAL_COIN=5\nend\n");
    EXPECT_EQ(Slurp(dir + "/victim"), "precious\n");
    for (size_t i = 0; i < std::size(plants); ++i)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".tmp." + names[i]))) << plants[i].what << " was removed";
    EXPECT_FALSE(fs::exists(path + ".tmp.fresh000"));

    // With every name taken the save fails with a reason and the file stays whole.
    FileStoreBackend blocked(path);
    blocked.tempSuffix = [] { return std::string("planted0"); };
    EXPECT_FALSE(blocked.Write("new", err));
    EXPECT_NE(err.find("no free name"), std::string::npos) << err;
    EXPECT_EQ(Slurp(path), "pairtrace-store 1\nTOTAL_COIN=5\nend\n");
}

// Holding the lock, a killed copy's temporary files go; what was planted stays untouched.
TEST_F(StoreFolder, StaleTemporariesOfOursAreRemovedOthersLeftAlone) {
    std::ofstream(dir + "/victim") << "precious\n";
    std::ofstream(path + ".tmp") << "pairtrace-store 1\nTOTAL_CO";  // an older version's name
    std::ofstream(path + ".tmp.ab12cd34") << "pairtrace-store 1\nTO";  // a killed copy's
    std::ofstream(path + ".tmp.notours!") << "x";  // not a name we give
    fs::create_symlink(dir + "/victim", path + ".tmp.zz99zz99");
    FileStoreBackend b(path);
    std::string err;
    ASSERT_EQ(b.Lock(err), StoreBackend::LockResult::Held) << err;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".tmp.ab12cd34"));
    EXPECT_TRUE(fs::exists(path + ".tmp.notours!"));
    EXPECT_TRUE(fs::is_symlink(path + ".tmp.zz99zz99"));
    EXPECT_EQ(Slurp(dir + "/victim"), "precious\n");
}

// A second copy is refused while the first plays, reads the progress, and writes nothing.
TEST_F(StoreFolder, ASecondCopyPlaysInMemoryAndSavesNothing) {
    std::ofstream(path) << "pairtrace-store 1\nTOTAL_COIN=40\nend\n";
    FileStoreBackend firstFile(path), secondFile(path);
    Log firstLog, secondLog;
    Store first(firstFile, firstLog), second(secondFile, secondLog);
    first.Load();
    second.Load();
    EXPECT_TRUE(firstLog.TakeNew().empty());
    EXPECT_FALSE(first.lockedOut());
    ASSERT_TRUE(second.lockedOut());
    const auto lines = secondLog.TakeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("in use by another copy"), std::string::npos) << lines[0].text;
    EXPECT_EQ(second.GetInt("TOTAL_COIN"), 40);

    second.SetInt("TOTAL_COIN", 999);
    EXPECT_FALSE(second.Save());
    first.SetInt("COUNT_DONE", 3);
    ASSERT_TRUE(first.Save());
    second.SetInt("COUNT_DONE", 0);
    EXPECT_FALSE(second.Save());
    EXPECT_TRUE(secondLog.TakeNew().empty()) << "one line for the whole run";
    EXPECT_EQ(Slurp(path), "pairtrace-store 1\nCOUNT_DONE=3\nTOTAL_COIN=40\nend\n");

    // While the first copy plays, a third is refused as well.
    FileStoreBackend laterFile(path);
    std::string err;
    EXPECT_EQ(laterFile.Lock(err), StoreBackend::LockResult::Elsewhere);
}

TEST_F(StoreFolder, TheLockIsFreeOnceItsHolderIsGone) {
    std::string err;
    {
        FileStoreBackend a(path);
        ASSERT_EQ(a.Lock(err), StoreBackend::LockResult::Held);
        FileStoreBackend b(path);
        EXPECT_EQ(b.Lock(err), StoreBackend::LockResult::Elsewhere);
    }
    FileStoreBackend c(path);
    EXPECT_EQ(c.Lock(err), StoreBackend::LockResult::Held);
    // A folder that does not exist yet is no lock-out: the save will say what is wrong.
    FileStoreBackend missing(dir + "/not/yet/p.store");
    EXPECT_EQ(missing.Lock(err), StoreBackend::LockResult::Unavailable);
    EXPECT_EQ(err, "");
}

// Damaged copies once piled up to 999, after which nothing was saved again.
TEST_F(StoreFolder, OnlyTheNewestDamagedCopiesStayAndSavingGoesOn) {
    std::ofstream(path + ".damaged") << "old 1";
    for (int i = 2; i <= 999; ++i) std::ofstream(path + ".damaged." + std::to_string(i)) << "old " << i;
    std::ofstream(path) << "garbage";
    FileStoreBackend b(path);
    Log log;
    Store s(b, log);
    const std::string line = LoadLoggingOneLine(s, log);
    EXPECT_NE(line.find("kept as " + path + ".damaged.1000"), std::string::npos) << line;
    s.SetInt("GAME_TYPE", 1);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Slurp(path + ".damaged.1000"), "garbage");
    int left = 0;
    for (const auto& e : fs::directory_iterator(dir))
        left += e.path().filename().string().rfind("p.store.damaged", 0) == 0;
    EXPECT_EQ(left, FileStoreBackend::kKeepDamaged);
    for (int i = 1000 - FileStoreBackend::kKeepDamaged + 1; i <= 1000; ++i)
        EXPECT_TRUE(fs::exists(path + ".damaged." + std::to_string(i))) << i;
    EXPECT_EQ(ParseStore(Slurp(path)).values.at("GAME_TYPE"), 1);
}

// A later program's store is neither kept aside nor written over.
TEST_F(StoreFolder, ANewerStoreVersionIsKeptAsItIs) {
    const std::string newer = "pairtrace-store 2\nTOTAL_COIN=40\nFUTURE_THING=abc\nend\n";
    std::ofstream(path) << newer;
    FileStoreBackend b(path);
    Log log;
    Store s(b, log);
    const std::string line = LoadLoggingOneLine(s, log);
    EXPECT_NE(line.find("store version 2"), std::string::npos) << line;
    EXPECT_NE(line.find("kept as it is"), std::string::npos) << line;
    s.SetInt("GAME_TYPE", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Slurp(path), newer);
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

}  // namespace
}  // namespace pt
