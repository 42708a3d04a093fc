// The puzzle screen's controller: starts a level, builds its board model and the cells
// that show it, turns pointer input into board moves, and runs what follows a move:
// completion, hints, rewards and the banner-room check.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/assets.h"
#include "engine/keys.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "puzzle/Board.h"
#include "puzzle/Level.h"
#include "puzzle/PackPlay.h"
#include "puzzle/Progression.h"

namespace pt {

class GameFace;

class GameScene final : public Behaviour {
public:
    static GameScene* Inst;

    // Set in the scene.
    GameFace* face = nullptr;
    Text* txtSrc = nullptr;
    Text* txtSliding = nullptr;
    // Over the prompt for a moment after a release that did not solve: the letters a wrong
    // trace spelled, or how to trace after a tap on one letter. Empty while hidden.
    Text* txtWrong = nullptr;
    // The tracing lesson's line under the board; empty while no lesson shows.
    Text* txtLesson = nullptr;
    const GameTypeTable* gameTypes = nullptr;
    const std::vector<TextAsset>* texAssets = nullptr;  // one level file per game type
    const std::vector<TextAsset>* meaningAssets = nullptr;  // one meanings file per game type
    const std::vector<TextAsset>* alsoAssets = nullptr;  // other right answers, one file per game type
    Callback<void(std::int32_t type)> meaningsWanted;  // asked when a level opens without them
    GameObject* btnSkinHLPrefab = nullptr;
    GameObject* btnSkinNormalPrefab = nullptr;
    GameObject* btnSkinHintPrefab = nullptr;
    GameObject* btnSkinSolvedPrefab = nullptr;  // the answer once solved
    const Prefab* btnAsBoardChildPrefab = nullptr;
    GameObject* frPlayAsBoard = nullptr;
    GameObject* lineRens = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "GameScene"; }
    void Fields(FieldVisitor& v) override;

    // Pointer input from the cells.
    void PointerDown(CellIndex c);
    void PointerMove(CellIndex c);
    // The pointer is near enough the centre of a cell to enter it: within kReach of the
    // cell pitch (the first press takes the whole cell).
    bool WithinReach(CellIndex c) const;
    static constexpr float kReach = 0.4f;
    void PointerUp();
    // The same release from a key (Enter) or a screen reader's check: a one-letter trace
    // is then a guess like any other, not a tap.
    void CheckTrace();
    // Keyboard play on the board: letters, Backspace, Enter, Escape (with a trace), the
    // arrows and Space. False for a key the board does not take (or while it is covered).
    bool OnKey(const KeyEvent& key);
    // A cell chosen on its own (a screen reader's button for it): the cursor goes there
    // and the cell joins the trace, as Space would add it.
    void ActivateCell(CellIndex c);
    // The cursor goes to a cell a screen reader's focus moved to, adding nothing.
    void FocusCell(CellIndex c);
    // The keyboard cursor, once an arrow or Space has shown it.
    const std::optional<CellIndex>& cursor() const { return cursor_; }
    // The lesson: a hand slides over the answer's first two letters, looping until the
    // player presses, with a line that says how to trace. Queued, it starts when the
    // dialog over the board closes.
    void QueueLesson();
    void DialogClosed();
    bool LessonShowing() const { return lessonHand_ != nullptr; }
    static constexpr float kLessonLoop = 1.8f;
    // A hint the player paid for, and a watched video's reward.
    void Hint();
    void RewardSuccess();

    // The board of a playable level; empty while none could be loaded.
    const std::optional<Board>& board() const { return board_; }
    // The object showing a cell; null without a board.
    GameObject* CellObject(CellIndex c) const;
    // Line segments on screen, one per step of the trace.
    int SegmentsShown() const;
    bool TouchAllowed() const;

    // The trace segments' width in world units, from the screen size.
    static float SegmentWidth(int screenWidth, int screenHeight);
    // Room under the board's bottom edge `y` in density-independent pixels.
    static float BannerRoom(float y, int screenWidth, int screenHeight, float dpi);

    // The panel's lines under "source vs. answer": each word's meaning, or one line for
    // both when they share it; empty without meanings.
    static std::string MeaningText(const std::string& source, const std::string& answer,
                                   const std::string& sourceMeaning, const std::string& answerMeaning);

    // Motion lengths, seconds.
    static constexpr float kWrongMotion = 0.3f;
    static constexpr float kSolvedMotion = 0.4f;
    static constexpr float kFlipMotion = 0.4f;
    // How long a wrong trace's letters, or the tap's advice, stay over the prompt.
    static constexpr float kWrongHold = 1.0f;
    static constexpr float kTapHold = 1.6f;

private:
    enum class Skin { Normal, Traced, Revealed, Solved };

    void ShowUnplayable(const std::string& fileName, long long lineNumber, const std::string& why);
    // Start-up: the plan and the HUD's title, then the level's words on screen, then its
    // board. A level that cannot be played is said on screen and gets no board.
    std::optional<LevelLine> OpenLevel();
    std::optional<LevelLine> OpenPackLevel(const OpenPack& p);
    void ShowLevel(const LevelLine& line);
    bool BuildBoard(const LevelLine& line);
    void SetUpSegmentPool();
    void BuildCells();
    // Brings the cells, the segments and the prompt line in step with the board.
    void Redraw();
    void ApplySkin(size_t cell, Skin skin);
    void CompleteLevelAfter(float delay);
    void RevealLetterAfter(float delay, CellIndex cell);
    void CheckBannerSpaceAfter(float delay);
    void SetTouchAllowed(bool on);
    // Feedback motions (puzzle/Feedback.cpp): each ends on the board's own look.
    void FlashWrong(const std::vector<CellIndex>& cells);
    // Shows `text` over the prompt on a pill of `fill` for `seconds`; empty hides it now.
    void ShowNote(const std::string& text, Color fill, float seconds);
    void LightWord();
    void FlipCell(CellIndex cell);
    void PaintCell(CellIndex cell, Color tile, Color letter);
    void RestoreCell(CellIndex cell, Vec2 scale = {1, 1}, Vec2 nudge = {0, 0});
    void CompletePackLevel();
    class Success* SuccessPanel() const;
    // The daily pair's lines on the level-complete panel.
    void ShowDailyLines(const SolveOutcome& solve);
    std::string MeaningsOfLevel() const;
    // Redraws after a move that changed the trace, and says and buzzes what changed.
    void AfterMove(Board::Move move);
    void Release(bool pointer);
    void MoveCursor(int dRow, int dCol);
    void PlaceCursor(CellIndex c);
    void AddCursorCell();

    std::optional<Board> board_;
    LevelPlan plan_;
    const GameType* type_ = nullptr;
    GameType packType_;  // a pack's title and count, as a type's
    std::vector<std::string> also_;  // the level's other right answers
    std::string packMeaning_;  // a pack level's own meaning
    std::string source_;  // the level's word, as the file spells it
    std::string promptText_;
    double startedAt_ = 0;  // the level's clock: from its start to the right release
    double solvedAt_ = 0;
    int hintsUsed_ = 0;
    std::optional<CellIndex> flipping_;  // a bought letter turning over, its new face up
    std::array<GameObject*, Board::kCells> cells_{};
    std::array<Skin, Board::kCells> skins_{};
    std::vector<LineRenderer*> segments_;
    std::vector<std::pair<CellIndex, CellIndex>> drawnSegments_;
    std::optional<CellIndex> cursor_;
    int noteShown_ = 0;
    void StartLesson();
    void StopLessonHand();
    void EndLesson();
    void LoopLessonHand();
    bool lessonQueued_ = false;
    GameObject* lessonHand_ = nullptr;  // the latest note; an older note's timer leaves a newer one alone
    GameObject* cursorFrame_ = nullptr;
};

}  // namespace pt
