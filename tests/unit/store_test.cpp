/*
 * Checks that saved numbers survive being written, damaged and read back. The text form is tested
 * first on its own through FormatStore and ParseStore. Store then runs over a backend in memory
 * that can be told to fail, and an Engine shows how saves within a frame are gathered into one
 * write. The last tests run FileStoreBackend on real files in a scratch folder. Load comes before
 * Save in the Store tests, because damage found while loading decides whether the old bytes may be
 * replaced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/store.h"
#include "platform/file_store.h"
#include "platform/script/script_platform.h"

namespace pt {

namespace fs = std::filesystem;

TEST(StoreText, RoundTripsEveryValue) {
    // The values include both ends of the 32-bit range. The lowest is written as a subtraction
    // because 2147483648 by itself does not fit an int.
    const std::map<std::string, std::int32_t> v{
        {"GAME_TYPE", 2}, {"TOTAL_COIN", -2147483647 - 1}, {"COUNT_DONE", 2147483647}, {"CURRENT_LEVEL_1", 0}};
    const StoreParse p = ParseStore(FormatStore(v));
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.values, v);
    // A store with no values still formats to a first line and an end line, so it reads back
    // without a problem, unlike the empty bytes in the next test.
    EXPECT_EQ(ParseStore(FormatStore({})).problem, "");
}

TEST(StoreText, DamageIsFoundAndWhatCanBeReadIsKept) {
    struct Case {
        std::string bytes;
        // Only a part of the message is compared, while the values kept must match exactly.
        std::string problemHas;
        std::map<std::string, std::int32_t> kept;
    };
    const std::string head = "pairtrace-store 1\n";
    // Without the right first line nothing is kept. After it, a bad line costs only itself: B=x is
    // dropped while A and C stay. A key given twice keeps the later value, and lines after the end
    // are not read. The second case passes its length of 10, as its zero bytes would otherwise cut
    // the string short.
    const Case cases[] = {
        {"", "empty", {}},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "first line", {}},
        {"GAME_TYPE=1\nend\n", "first line", {}},
        {head + "GAME_TYPE=1\nTOTAL_CO", "truncated", {{"GAME_TYPE", 1}}},
        {head + "GAME_TYPE=1\n", "no end line", {{"GAME_TYPE", 1}}},
        {head + "A=1\nB=x\nC=3\nend\n", "bad value for B", {{"A", 1}, {"C", 3}}},
        {head + "A=99999999999\nend\n", "bad value", {}},
        {head + "A=1\nA=2\nend\n", "twice", {{"A", 2}}},
        {head + "no equals\nend\n", "no '='", {}},
        {head + "=5\nend\n", "bad key", {}},
        {head + "end\nA=1\n", "after the end", {}},
    };
    for (const auto& c : cases) {
        const StoreParse p = ParseStore(c.bytes);
        EXPECT_NE(p.problem.find(c.problemHas), std::string::npos) << c.bytes << " -> " << p.problem;
        EXPECT_EQ(p.values, c.kept) << c.bytes;
    }
}

// Files that went through a CRLF editor or transfer: the same values, nothing damaged.
TEST(StoreText, CrlfLineEndsReadAsLf) {
    // The ends are mixed on purpose: the CURRENT_LEVEL_0 line closes with a bare LF, so each line
    // has to be judged by itself.
    const StoreParse p = ParseStore("pairtrace-store 1\r\nTOTAL_COIN=40\r\nCURRENT_LEVEL_0=3\nend\r\n");
    EXPECT_EQ(p.problem, "");
    EXPECT_EQ(p.values, (std::map<std::string, std::int32_t>{{"TOTAL_COIN", 40}, {"CURRENT_LEVEL_0", 3}}));
    // A carriage return anywhere else is still damage.
    EXPECT_NE(ParseStore("pairtrace-store 1\nTOTAL_COIN=4\r0\nend\n").problem, "");
}

// A backend whose writes can be made to fail, to see what the store does then.
class FlakyBackend final : public StoreBackend {
public:
    // Stands in for the file's contents. Tests plant damage here before Load and look here to see
    // what was really written.
    std::string bytes;
    bool has = false, failWrites = false, failAside = false;
    std::vector<std::string> aside;
    ReadResult Read(std::string& b, std::string&) override {
        if (!has) return ReadResult::Missing;
        b = bytes;
        return ReadResult::Ok;
    }
    bool Write(const std::string& b, std::string& e) override {
        // A failed write returns before bytes is touched, so the earlier contents stay whole.
        if (failWrites) {
            e = "No space left on device";
            return false;
        }
        bytes = b;
        has = true;
        return true;
    }
    bool KeepAside(const std::string& b, std::string& where, std::string& e) override {
        if (failAside) {
            e = "read-only";
            return false;
        }
        aside.push_back(b);
        where = "aside";
        return true;
    }
    std::string Describe() const override { return "flaky"; }
};

size_t Errors(Log& log) {
    size_t n = 0;
    for (auto& l : log.TakeNew()) n += l.level == LogLevel::Error;
    return n;
}

TEST(Store, FailedSavesReportOnceKeepValuesAndRecover) {
    FlakyBackend b;
    Log log;
    Store s(b, log);
    s.Load();
    s.SetInt("TOTAL_COIN", 5);
    // This good save puts 5 in the backend, the old contents that the failed saves must leave
    // alone.
    ASSERT_TRUE(s.Save());
    b.failWrites = true;
    s.SetInt("TOTAL_COIN", 10);
    EXPECT_FALSE(s.Save());
    s.SetInt("COUNT_DONE", 1);
    EXPECT_FALSE(s.Save());
    // Two saves failed in a row but only the first is logged, so a full disk does not fill the
    // log.
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_EQ(ParseStore(b.bytes).values.at("TOTAL_COIN"), 5);  // the old file is whole
    EXPECT_EQ(s.GetInt("TOTAL_COIN"), 10);
    b.failWrites = false;
    s.SetInt("GAME_TYPE", 2);
    EXPECT_TRUE(s.Save());
    const auto v = ParseStore(b.bytes).values;
    // The save that works carries everything changed since the last good one: 10 and 1 come from
    // the failed attempts, not from the change just before it.
    EXPECT_EQ(v.at("TOTAL_COIN"), 10);
    EXPECT_EQ(v.at("COUNT_DONE"), 1);
}

TEST(Store, DamagedFileIsKeptAsideBeforeItIsReplaced) {
    FlakyBackend b;
    b.has = true;
    // The last line is cut off before any '=', so the file counts as damaged, but the 40 coins
    // ahead of it can still be read.
    b.bytes = "pairtrace-store 1\nTOTAL_COIN=40\nGARB";
    Log log;
    Store s(b, log);
    s.Load();
    EXPECT_EQ(Errors(log), 1u);
    ASSERT_EQ(b.aside.size(), 1u);
    // The copy holds the exact bytes found, including the part that could not be read.
    EXPECT_EQ(b.aside[0], "pairtrace-store 1\nTOTAL_COIN=40\nGARB");
    EXPECT_EQ(s.GetInt("TOTAL_COIN"), 40);
    s.SetInt("TOTAL_COIN", 45);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(ParseStore(b.bytes).problem, "");
}

TEST(Store, DamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    FlakyBackend b;
    b.has = true;
    b.bytes = "garbage";
    b.failAside = true;
    Log log;
    Store s(b, log);
    s.Load();
    EXPECT_EQ(Errors(log), 1u);
    s.SetInt("TOTAL_COIN", 5);
    // failWrites is still false, so the backend would accept this write. The refusal comes from
    // the store, which will not replace damaged bytes it has no copy of.
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(b.bytes, "garbage");
}

// Everything one frame writes (a level's completion: level, coins, count) is one save.
TEST(Store, TheWritesOfOneFrameAreOneSave) {
    auto owned = std::make_unique<FlakyBackend>();
    FlakyBackend* b = owned.get();
    // Passes each call on to the inner backend and counts the writes. It holds only a reference,
    // so owned has to outlive the platform, which it does by being declared first.
    struct Counting final : public StoreBackend {
        explicit Counting(FlakyBackend& i) : inner(i) {}
        ReadResult Read(std::string& bytes, std::string& e) override { return inner.Read(bytes, e); }
        bool Write(const std::string& bytes, std::string& e) override {
            ++writes;
            return inner.Write(bytes, e);
        }
        bool KeepAside(const std::string& bytes, std::string& w, std::string& e) override {
            return inner.KeepAside(bytes, w, e);
        }
        std::string Describe() const override { return "counting"; }
        FlakyBackend& inner;
        int writes = 0;
    };
    auto counting = std::make_unique<Counting>(*b);
    // The pointer is taken before the move, because afterwards the platform owns the object and
    // this is the only way left to read the count.
    Counting* c = counting.get();
    ScriptPlatform platform(std::move(counting));
    Engine e(platform);
    e.store().Load();
    // The task is due at 0.1, so the tick to 0.05 is too early and the tick to 0.2 runs it. Its
    // three calls to Save then end in a single write holding all three keys.
    e.StartTask(nullptr, 0.1, [&] {
        for (const char* key : {"CURRENT_LEVEL_0", "TOTAL_COIN", "COUNT_DONE"}) {
            e.store().SetInt(key, 1);
            e.store().Save();
        }
    });
    e.Tick(0.05);
    EXPECT_EQ(c->writes, 0);
    e.Tick(0.2);
    EXPECT_EQ(c->writes, 1);
    EXPECT_EQ(ParseStore(b->bytes).values.size(), 3u);
    e.Tick(0.3);
    EXPECT_EQ(c->writes, 1) << "a frame that writes nothing saves nothing";
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char t[] = "/tmp/pairtrace-store-XXXXXX";
        dir = mkdtemp(t);
    }
    // Write permission is put back first, since files cannot be removed from a folder that is
    // read-only.
    void TearDown() override {
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_F(FileStoreTest, WritesReplaceTheFileAndLeaveNoTemporary) {
    FileStoreBackend b(dir + "/p.store");
    std::string bytes, err;
    // Before the first write the file is Missing and not an Error, so a first start can be told
    // from a fault.
    EXPECT_EQ(b.Read(bytes, err), StoreBackend::ReadResult::Missing);
    ASSERT_TRUE(b.Write("one", err)) << err;
    ASSERT_TRUE(b.Write("two", err)) << err;
    EXPECT_EQ(b.Read(bytes, err), StoreBackend::ReadResult::Ok);
    EXPECT_EQ(bytes, "two");
    EXPECT_FALSE(fs::exists(dir + "/p.store.tmp"));
}

TEST_F(FileStoreTest, FaultsAreReportedAndTheOldFileStays) {
    std::string err, bytes;
    FileStoreBackend missing(dir + "/no/such/folder/p.store");
    EXPECT_FALSE(missing.Write("x", err));
    EXPECT_FALSE(err.empty());
    if (::geteuid() != 0) {  // root writes anywhere
        FileStoreBackend b(dir + "/p.store");
        ASSERT_TRUE(b.Write("old", err));
        ::chmod(dir.c_str(), 0555);
        // The folder no longer allows new entries, so a replacement file cannot be made in it and
        // the old one has to survive.
        EXPECT_FALSE(b.Write("new", err));
        ::chmod(dir.c_str(), 0755);
        b.Read(bytes, err);
        EXPECT_EQ(bytes, "old");
    }
    // The path names a folder. It exists, so the answer must be Error: Missing would pass it off
    // as a fresh start.
    FileStoreBackend folder(dir);
    EXPECT_EQ(folder.Read(bytes, err), StoreBackend::ReadResult::Error);
}

TEST_F(FileStoreTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    FileStoreBackend b(dir + "/p.store");
    std::string w1, w2, err;
    ASSERT_TRUE(b.KeepAside("first", w1, err));
    ASSERT_TRUE(b.KeepAside("second", w2, err));
    // Each copy gets a path of its own, so damage found later cannot destroy what was saved from
    // an earlier time.
    EXPECT_NE(w1, w2);
    std::ifstream f1(w1), f2(w2);
    std::string s1, s2;
    std::getline(f1, s1);
    std::getline(f2, s2);
    EXPECT_EQ(s1, "first");
    EXPECT_EQ(s2, "second");
}

TEST_F(FileStoreTest, HugeFileIsReadAsDamagedNotWhole) {
    {
        // The stream lives in its own block so that it is closed, and all 4 MiB written out,
        // before the backend reads the file.
        std::ofstream f(dir + "/p.store", std::ios::binary);
        std::string chunk(1 << 16, 'A');
        for (int i = 0; i < 64; ++i) f << chunk;  // 4 MiB
    }
    FileStoreBackend b(dir + "/p.store");
    std::string bytes, err;
    ASSERT_EQ(b.Read(bytes, err), StoreBackend::ReadResult::Ok);
    // Reading may run past the limit by about one 64 KiB block before it stops, far short of the
    // whole file. The backend still answers Ok, and it is ParseStore that reports the damage.
    EXPECT_LE(bytes.size(), static_cast<size_t>(FileStoreBackend::kMaxBytes) + (1 << 16) + 32);
    EXPECT_FALSE(ParseStore(bytes).problem.empty());
}

}  // namespace pt
