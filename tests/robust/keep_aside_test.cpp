// A store file too large to read whole must still be kept aside whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/store.h"
#include "platform/file_store.h"
#include "slurp.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
using test::Slurp;

TEST(KeepAside, AFileOverTheReadCapIsKeptWholeEveryTime) {
    char t[] = "/tmp/pairtrace-aside-XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    const std::string dir = t, path = dir + "/p.store";
    std::string big = "pairtrace-store 1\nTOTAL_COIN=40\n";
    while (big.size() < 3 * static_cast<size_t>(FileStoreBackend::kMaxBytes))
        big += "PAD_" + std::to_string(big.size()) + "=1\n";
    // Two runs in a row, each finding a huge file: neither copy may be cut or overwritten.
    for (const std::string& copy : {path + ".damaged", path + ".damaged.2"}) {
        std::ofstream(path, std::ios::binary) << big;
        FileStoreBackend backend(path);
        Log log;
        Store store(backend, log);
        store.Load();
        const auto lines = log.TakeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("kept as " + copy), std::string::npos) << lines[0].text;
        EXPECT_EQ(store.GetInt("TOTAL_COIN"), 40);
        store.SetInt("GAME_TYPE", 1);
        ASSERT_TRUE(store.Save());
        // Compared as a flag: a diff of two 3 MiB strings would take gigabytes.
        const std::string kept = Slurp(copy);
        EXPECT_TRUE(kept == big) << copy << " holds " << kept.size() << " of " << big.size() << " bytes";
        EXPECT_EQ(ParseStore(Slurp(path)).problem, "");
    }
    EXPECT_TRUE(Slurp(path + ".damaged") == big);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pt
