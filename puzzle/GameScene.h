// The puzzle screen's controller: level start-up, answer path, board, tracing,
// completion, hints, rewards and the banner-room check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/object.h"

namespace pt {

// A position on the board, row first, both counted from 0; equality compares both fields.
struct CellIndex {
    std::int32_t row;
    std::int32_t col;
    CellIndex(std::int32_t r, std::int32_t c) : row(r), col(c) {}
    friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

// One cell of board. letter is kept apart from the displayed text, which is upper-cased, and is
// what TracedWord joins.
struct BoardCell {
    GameObject* cellObject;
    // Set while the cell is in tracePath; PointerMove takes it as the sign to cut the trace back
    // instead of extending it.
    bool selected;
    std::string letter;
    // 0 until a hint has revealed the cell, then 1. Reset picks the resting picture by it, and
    // GetUnrevealedAnswerCells returns only cells still at 0.
    std::int32_t hintState;
    BoardCell(GameObject* obj, bool sel, std::int32_t hint) : cellObject(obj), selected(sel), hintState(hint) {}
};

using Board = std::vector<std::vector<BoardCell>>;

// Start fills board, answerPath and answerWord; until then the pointer methods find no cell and
// Hint charges nothing.
class GameScene final : public Behaviour {
public:
    static GameScene* Inst;

    // Set in the scene.
    Button* btnSettings = nullptr;
    Text* txtGName = nullptr;
    Text* txtSrc = nullptr;
    Button* btnHint = nullptr;
    Text* txtSliding = nullptr;
    // Indexed by game type, 0 to 2; a null entry makes the level unplayable.
    std::array<const TextAsset*, 3> texAssets{};
    // Only the sprite of the Image on these three skin objects is read.
    GameObject* btnSkinHLPrefab = nullptr;
    GameObject* btnSkinNormalPrefab = nullptr;
    GameObject* btnSkinHintPrefab = nullptr;
    const Prefab* btnAsBoardChildPrefab = nullptr;
    GameObject* frFill = nullptr;
    GameObject* frPlayAsBoard = nullptr;
    // Its children supply the line segments, so their number limits how many steps of a trace are
    // drawn.
    GameObject* lineRens = nullptr;

    // Entry i draws the step from tracePath[i] to tracePath[i + 1] and may be null.
    std::vector<LineRenderer*> lineRenderers;
    // Cells in the order they were traced, no cell twice; each step joins neighbours.
    std::vector<CellIndex> tracePath;
    Board board;
    // While true, tracePath has at least one entry.
    bool isTracing = false;
    // Text that PointerUp puts back into txtSliding after a wrong trace.
    std::string promptText;
    std::string answerWord;
    std::string sourceWord;
    bool bannerFits = false;
    bool touchAllowed = true;
    // One cell per letter of answerWord, in order; empty when start-up failed.
    std::vector<CellIndex> answerPath;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "GameScene"; }
    void Fields(FieldVisitor& v) override;

    void ShowDef();
    bool GetTouchAllowedState() const { return touchAllowed; }
    void SetTouchAllowedState(bool v) { touchAllowed = v; }
    void PointerDown(const std::string& name);
    void PointerMove(const std::string& name);
    void PointerUp();
    void Hint();
    void RewardSuccess();

    // True once the answer was released: the board takes no more presses.
    bool levelSolved() const { return levelSolved_; }
    // Whether the start-up found a playable level line.
    bool levelPlayable() const { return levelPlayable_; }

    // Pure helpers, public so they can be tested on their own.
    static std::vector<std::string> ReadLevelLines(const TextAsset& resource);
    static std::vector<CellIndex> GenerateAnswerPath(int length, int rows, int cols);
    static std::vector<CellIndex> FreeNeighbours(const std::vector<std::vector<bool>>& visited, int row, int col,
                                                 int rows, int cols);
    static void AddIfFree(const std::vector<std::vector<bool>>& visited, std::vector<CellIndex>& list, int row,
                          int col, int rows, int cols);
    static bool PathContains(int row, int col, const std::vector<CellIndex>& list);
    static std::vector<std::string> FillerLetters(const std::string& answer);
    static bool ContainsLetter(const std::string& s, const std::vector<std::string>& list);
    static std::pair<std::int32_t, std::int32_t> ParseCellName(const std::string& name);
    static bool IsAdjacent(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2);
    static float SegmentWidth(int screenWidth, int screenHeight);
    static float BannerRoom(float y, int screenWidth, int screenHeight, float dpi);

    std::string TracedWord(const std::vector<CellIndex>& list) const;

private:
    Board BuildBoard(GameObject* parent, const Prefab* tmpl, int rows, int cols, const std::vector<CellIndex>& path,
                     const std::string& answer, std::vector<std::string>& fillers);
    void ApplyHighlightSkin(GameObject* cell, GameObject* skin);
    void ApplyNormalTextSkin(GameObject* cell, GameObject* skin);
    void ApplyHintSkin(GameObject* cell, GameObject* skin);
    void Reset(std::int32_t row, std::int32_t col);
    void Reset(const std::vector<CellIndex>& list);
    void DrawLastSegment(const std::vector<CellIndex>& list);
    void HideSegment(std::int32_t i);
    void HideAllSegments();
    bool IsTraceCorrect() const;
    void CompleteLevelAfter(float delay);
    void ShowInterstitialAfter(float delay);
    void HideBannerAd();
    std::vector<CellIndex> GetUnrevealedAnswerCells() const;
    void RevealLetterAfter(float delay, CellIndex cell);
    void CheckBannerSpaceAfter(float delay);
    void ShowBannerIfFits();
    void SetUpSegmentPool();
    void ShowUnplayable(const std::string& fileName, int lineNumber, const std::string& why);
    BoardCell* CellAt(std::int32_t row, std::int32_t col);

    // Set by PointerUp and never reset in this class, so a solved board stays closed.
    bool levelSolved_ = false;
    // Turns true in Start once a full path was found; Hint and PointerUp test it before using the
    // answer.
    bool levelPlayable_ = false;
};

}  // namespace pt
