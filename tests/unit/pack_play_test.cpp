// A pack plays on the puzzle screen as a list of its own: its levels in order, its other
// answers accepted, its progress under its own keys, and a summary at its end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/script/session.h"
#include "puzzle/PackPlay.h"
#include "screens/GameScene.h"

namespace pt {

namespace {

struct PackSession {
    ScriptSession s{Options{}};
    std::string Run(const std::string& line) {
        std::string out;
        EXPECT_TRUE(s.RunLine(line, 1, out)) << line << ": " << out;
        return out;
    }
    nlohmann::json Dump() { return nlohmann::json::parse(Run("dump")); }
};

OpenPack Week3() {
    PackRead r = ReadPackText("title: Week 3\nkind: homophones\ntwo-too|to\nsee-sea||a great body of salt water\n");
    return {*r.pack, PackId(*r.pack)};
}

}  // namespace

TEST(PackPlay, LevelsPlayInOrderUnderKeysOfTheirOwn) {
    const OpenPack p = Week3();
    PackSession ps;  // a new game plays no pack: open it after
    PackPlay::SetPlaying(p);
    ps.Run("set LESSON_DONE 1");
    ps.Run("load GameScene");
    nlohmann::json d = ps.Dump();
    EXPECT_EQ(d["texts"]["GameFace.txtGType"], "Week 3 1/2");
    EXPECT_EQ(d["texts"]["GameScene.txtSliding"], "Find the HOMOPHONE of 'TWO'");
    EXPECT_EQ(d["shown"], nlohmann::json::array()) << "a pack has no definition dialog";
    // Another right answer the maker listed counts.
    ps.Run("trace to");
    ps.Run("wait 2.5");
    d = ps.Dump();
    EXPECT_EQ(d["texts"]["Success.txtConent"], "two vs. to (listed: two vs. too)");
    EXPECT_EQ(d["texts"]["Success.txtReward"], "LEVEL 1 OF 2 DONE");
    const std::string level = PackPlay::Key(p.id, "LEVEL");
    EXPECT_EQ(d["store"][level], 1);
    // The built-in types' keys stay as they were: no level, no coins, no count.
    for (const char* k : {"CURRENT_LEVEL_0", "TOTAL_COIN", "COUNT_DONE", "SOLVED_0", "DONE_ALL_0"})
        EXPECT_FALSE(d["store"].contains(k)) << k;
    ps.Run("click Success.btnNext");
    d = ps.Dump();
    EXPECT_EQ(d["texts"]["GameFace.txtGType"], "Week 3 2/2");
    ps.Run("wait 65");
    ps.Run("trace sea");
    ps.Run("wait 2.5");
    d = ps.Dump();
    EXPECT_EQ(d["texts"]["Success.txtConent"], "see vs. sea. THE PACK IS DONE.");
    EXPECT_EQ(d["texts"]["Success.txtMeaning"], "SEA: a great body of salt water");
    EXPECT_EQ(d["texts"]["Success.txtDaily"], "2 of 2 solved, 0 hints, time 1:05");
    EXPECT_EQ(d["store"][PackPlay::Key(p.id, "DONE")], 1);
    ps.Run("click Success.btnShare");
    d = ps.Dump();
    EXPECT_EQ(d["clipboard"], "pairtrace pack: Week 3\n2 of 2 solved, 0 hints, time 1:05");
    PackPlay::SetPlaying(std::nullopt);
}

TEST(PackPlay, TwoPacksKeepTheirProgressApart) {
    const OpenPack a = Week3();
    PackRead r = ReadPackText("title: Week 4\nkind: pairs\nchat-cat\n");
    const OpenPack b{*r.pack, PackId(*r.pack)};
    EXPECT_NE(a.id, b.id);
    PackSession ps;
    PackPlay::SetPlaying(b);
    ps.Run("set LESSON_DONE 1");
    ps.Run("load GameScene");
    EXPECT_EQ(ps.Dump()["texts"]["GameScene.txtSliding"], "Find the PARTNER of 'CHAT'");
    ps.Run("trace cat");
    ps.Run("wait 2.5");
    const nlohmann::json d = ps.Dump();
    EXPECT_EQ(d["store"][PackPlay::Key(b.id, "DONE")], 1);
    EXPECT_FALSE(d["store"].contains(PackPlay::Key(a.id, "LEVEL")));
    PackPlay::SetPlaying(std::nullopt);
}

}  // namespace pt
