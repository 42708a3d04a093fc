// GameScene::BuildBoard is private. Naming a private member in an explicit instantiation
// is allowed, so the benchmark can time the real function without widening its access.
#pragma once

#include "puzzle/GameScene.h"

namespace pt::bench {

using BuildBoardFn = Board (GameScene::*)(GameObject*, const Prefab*, int, int, const std::vector<CellIndex>&,
                                          const std::string&, std::vector<std::string>&);
BuildBoardFn BuildBoardMember();

template <BuildBoardFn M>
struct BuildBoardKey {
    friend BuildBoardFn BuildBoardMember() { return M; }
};
template struct BuildBoardKey<&GameScene::BuildBoard>;

// Builds a board on the screen's own board object, as the start-up does.
inline Board CallBuildBoard(GameScene& gs, std::vector<std::string>& fillers) {
    return (gs.*BuildBoardMember())(gs.frPlayAsBoard, gs.btnAsBoardChildPrefab, 5, 5, gs.answerPath, gs.answerWord,
                                    fillers);
}

}  // namespace pt::bench
