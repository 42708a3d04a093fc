// The built board, seen through a scripted session: letters, fillers and the answer path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/script/session.h"
#include "screens/GameScene.h"

namespace pt {

namespace {
nlohmann::json DumpAfterLoad(const std::string& levels, std::uint64_t seed, int level) {
    Options o;
    o.levels = levels;
    o.seed = seed;
    ScriptSession s(o);
    std::string out;
    s.RunLine("set CURRENT_LEVEL_0 " + std::to_string(level), 1, out);
    s.RunLine("load GameScene", 2, out);
    out.clear();
    s.RunLine("dump", 3, out);
    return nlohmann::json::parse(out);
}
}  // namespace

TEST(BoardBuild, AnswerOnItsPathAndDistinctFillersElsewhere) {
    const std::string dir = PT_FIXTURES "/levels_main";
    struct Case {
        int level;
        std::string answer;
    };
    const Case cases[] = {{0, "GOOD"}, {1, "COLD"}, {2, "DOWN"}, {3, "A"}, {4, "DRY"}};
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const auto d = DumpAfterLoad(dir, seed, c.level);
            const auto& board = d["board"];
            const auto& path = d["answerPath"];
            ASSERT_EQ(path.size(), c.answer.size());
            std::set<std::pair<int, int>> onPath;
            for (size_t i = 0; i < path.size(); ++i) {
                const int r = path[i][0], col = path[i][1];
                onPath.insert({r, col});
                EXPECT_EQ(board[static_cast<size_t>(r)].get<std::string>()[static_cast<size_t>(col)], c.answer[i]);
            }
            std::set<char> fillers;
            for (int r = 0; r < 5; ++r)
                for (int col = 0; col < 5; ++col) {
                    if (onPath.contains({r, col})) continue;
                    const char ch = board[static_cast<size_t>(r)].get<std::string>()[static_cast<size_t>(col)];
                    EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << ch;
                    EXPECT_EQ(c.answer.find(ch), std::string::npos) << "filler " << ch << " is in " << c.answer;
                    EXPECT_TRUE(fillers.insert(ch).second) << "filler " << ch << " twice, seed " << seed;
                }
        }
    }
}

TEST(BoardBuild, SameSeedSameBoardAndRestartDrawsAnother) {
    const std::string dir = PT_FIXTURES "/levels_main";
    EXPECT_EQ(DumpAfterLoad(dir, 8, 1)["board"], DumpAfterLoad(dir, 8, 1)["board"]);
    EXPECT_NE(DumpAfterLoad(dir, 8, 1)["board"], DumpAfterLoad(dir, 9, 1)["board"]);
}

TEST(BoardBuild, FillerDrawsFollowRowMajorOrderOverTheLettersLeft) {
    // Answer "A" on a 5x5 board: 24 fillers drawn from the 25 letters b..z, one per cell in
    // row-major order, each draw over the letters still left. Prescribing every draw as 0
    // (start cell (0,0), then index 0 each time) lays b, c, d, ... out in reading order.
    Options o;
    o.levels = PT_FIXTURES "/levels_main";
    ScriptSession s(o);
    std::string out;
    s.RunLine("set CURRENT_LEVEL_0 3", 1, out);
    std::deque<int> zeros(2 + 24, 0);
    s.engine().random().QueueResults(zeros);
    s.RunLine("load GameScene", 2, out);
    out.clear();
    s.RunLine("dump", 3, out);
    const auto d = nlohmann::json::parse(out);
    EXPECT_EQ(d["answerPath"], nlohmann::json::parse("[[0,0]]"));
    EXPECT_EQ(d["board"], nlohmann::json::parse(R"(["ABCDE","FGHIJ","KLMNO","PQRST","UVWXY"])"));
}

}  // namespace pt
