// The level file reader and the puzzle's start-up on any level text: ReadLevelLines, then
// a GameScene load through the driver, a dump, and a trace of the answer.
//
// First byte: level type (mod 3) and level number (/3 mod 8); the rest is the file's text.
#include <memory>
#include <string>

#include "engine/text_util.h"
#include "fuzz/harness_session.h"
#include "screens/GameScene.h"
#include "puzzle/Level.h"

namespace {

fuzz::Game& TheGame() {
    static auto* g = new fuzz::Game("off");  // one per process; never torn down mid-run
    return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int type = data[0] % 3;
    const int level = (data[0] / 3) % 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    pt::TextAsset asset{"antonyms.txt", text, ""};
    const auto lines = pt::ReadLevelLines(asset);
    for (const auto& l : lines)
        FUZZ_CHECK(l.find('\r') == std::string::npos && l.find('\n') == std::string::npos, "lines are clean");

    fuzz::Game& g = TheGame();
    // The clock stands still here, so the ad loads each screen asks for pile up; let them
    // fall due now and then, as they would in play.
    static int runs = 0;
    if (++runs % 64 == 0) g.Run("wait 1");
    g.catalog.levels[static_cast<size_t>(type)].text = text;
    g.Run("set GAME_TYPE " + std::to_string(type));
    g.Run("set CURRENT_LEVEL_" + std::to_string(type) + " " + std::to_string(level));
    g.Run("load GameScene");
    nlohmann::json d = g.Dump();
    FUZZ_CHECK(d["scene"] == "GameScene", "the puzzle screen is up");
    pt::GameScene* gs = pt::GameScene::Inst;
    FUZZ_CHECK(gs != nullptr, "the puzzle screen has its controller");
    if (const auto& board = gs->board()) {
        // The answer path is a chain of distinct adjacent cells as long as the answer.
        const auto& path = board->answerPath();
        const std::string answer = board->answer();
        FUZZ_CHECK(path.size() == pt::CharCount(answer), "the path is as long as the answer");
        for (size_t i = 0; i < path.size(); ++i) {
            FUZZ_CHECK(pt::Board::OnBoard(path[i]), "on the board");
            for (size_t j = 0; j < i; ++j) FUZZ_CHECK(!(path[i] == path[j]), "no cell twice");
            if (i > 0) FUZZ_CHECK(pt::Board::Adjacent(path[i - 1], path[i]), "each step to a neighbour");
        }
        // Trace the answer's first word; whether it solves depends on the letters, but it runs.
        std::string word = answer.substr(0, answer.find_first_of(" \t\r\v\f#"));
        if (!word.empty() && word.size() < 200) {
            g.Run("click Requests.btnClose");
            g.Run("trace " + word);
        }
        g.Dump();
    }
    return 0;
}
