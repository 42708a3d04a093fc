/*
 * Carries one puzzle from start to solve. Start picks and reads a level, puts its words on screen,
 * builds the Board with its cells and then brings in the ads. Pointer, keyboard and screen-reader
 * input turns into calls on board_; AfterMove and Release handle the result, and Redraw copies the
 * model onto cells, line segments and the prompt. The trace lives in board_, while skins_ and
 * drawnSegments_ remember what was last painted so that unchanged parts are skipped. Completion, a
 * hint's reveal and the banner check run later as tasks on gameObject. board_ stays empty when no
 * level opens, so input handlers test it first.
 */
#include "screens/GameScene.h"

#include <algorithm>
#include <limits>

#include "ads/AdRouting.h"
#include "core/Daily.h"
#include "core/Meanings.h"
#include "core/Progress.h"
#include "puzzle/Progression.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"
#include "engine/text_util.h"
#include "screens/BtnSetup.h"
#include "puzzle/Level.h"
#include "screens/AudioPlay.h"
#include "screens/GameFace.h"
#include "screens/Success.h"
#include "ui/Widgets.h"

namespace pt {

GameScene* GameScene::Inst = nullptr;

namespace {
// Draws of a full-length path before the screen gives up and loads itself again.
constexpr int kRerollLimit = 5001;
// Counted from the right release: the solved board stays in view this long, with the HUD held,
// before the panel opens.
constexpr float kCompletionDelay = 2.5f;
// The same length as kFlipMotion, so the model learns of the letter when the time for turning the
// cell is up.
constexpr float kRevealDelay = 0.4f;
// Counted from the panel's opening, not from the release: with kCompletionDelay the ad comes about
// 2.6 seconds after the solve.
constexpr float kInterstitialDelay = 0.1f;
constexpr float kBannerCheckDelay = 4;
// Banner room needed under the board, in density-independent pixels.
constexpr float kBannerRoomNeeded = 100;
// Buzzes: a tick per traced cell, a longer one for a solve.
constexpr int kTraceBuzzMs = 10;
constexpr int kSolveBuzzMs = 60;
constexpr const char* kTapAdvice = "Slide across the letters";
}  // namespace

void GameScene::Awake() {
    Engine& e = Engine::Get();
    e.targetFrameRate = 60;
    // Half the screen height at 100 pixels to a world unit: 1334 pixels give 6.67. SegmentWidth
    // divides by the same 100, so the two must change together.
    e.camera().orthographicSize = static_cast<float>(e.screen().height) / 100.f * 0.5f;
    ClaimInstance(this, false);
}

void GameScene::OnDestroy() { ReleaseInstance(this); }

void GameScene::Fields(FieldVisitor& v) {
    v.TextField("txtSrc", txtSrc);
    v.TextField("txtSliding", txtSliding);
    v.TextField("txtWrong", txtWrong);
    v.TextField("txtLesson", txtLesson);
}

// The gate's state is kept in the HUD alone; a scene without a face counts as open, and
// SetTouchAllowed then does nothing.
bool GameScene::TouchAllowed() const { return face ? face->touchAllowed : true; }

void GameScene::SetTouchAllowed(bool on) {
    if (face) face->touchAllowed = on;
}

// ---- start-up ----

void GameScene::ShowUnplayable(const std::string& fileName, long long lineNumber, const std::string& why) {
    // A line number of 0 means the whole file is at fault, so "levels.txt" with 0 stays as it is
    // and with 12 becomes "levels.txt:12".
    std::string where = fileName;
    if (lineNumber > 0) where.append(1, ':').append(std::to_string(lineNumber));
    Engine::Get().log().Error(where + ": " + why);
    // Kept in promptText_ as well as on screen; Redraw returns early without a board, so nothing
    // replaces this message.
    promptText_ = "THIS LEVEL CANNOT BE LOADED.";
    if (txtSliding) txtSliding->SetText(promptText_);
    Announce(promptText_);
}

// Either early return leaves the ads alone: no level opened, or BuildBoard has asked for the scene
// to be loaded again.
void GameScene::Start() {
    const std::optional<LevelLine> line = OpenLevel();
    if (!line) return;
    ShowLevel(*line);
    if (!BuildBoard(*line)) return;
    AdRouting::CreateAds();
    AdRouting::CheckRewards();
    CheckBannerSpaceAfter(kBannerCheckDelay);
}

// Fills plan_, type_ and also_ on the way to the level's words. An empty result means there is
// nothing to play, and a file or line that cannot be used has been reported by then.
std::optional<LevelLine> GameScene::OpenLevel() {
    Engine& e = Engine::Get();
    startedAt_ = e.time();
    hintsUsed_ = 0;
    // An open pack comes before both the daily pair and the type lists, and needs none of the
    // asset tables.
    if (const OpenPack* p = PackPlay::Playing()) return OpenPackLevel(*p);
    // Stands in for a missing table; static, so the reference below stays valid.
    static const GameTypeTable kNoTypes;
    const GameTypeTable& types = gameTypes ? *gameTypes : kNoTypes;
    // The type's file decides where a short list ends, so it is read before the plan.
    const bool daily = daily::Playing();
    const LocalDate today = e.Today();
    const std::int32_t pickedType = Progression::PlannedType(types, daily, today);
    // The cast turns a negative type into a huge index, so this one comparison rejects both ends
    // of the range.
    const TextAsset* asset = texAssets && static_cast<size_t>(pickedType) < texAssets->size()
                                 ? &(*texAssets)[static_cast<size_t>(pickedType)]
                                 : nullptr;
    const bool readable = asset != nullptr && asset->error.empty();
    const LevelLines lines(readable ? std::string_view(asset->text) : std::string_view());
    // An unreadable file passes nullopt rather than 0, so the plan can tell an unknown length from
    // an empty list.
    plan_ = Progression::Plan(types, readable ? std::optional<size_t>(lines.size()) : std::nullopt, daily, today);
    if (!plan_.warning.empty()) e.log().Warning(plan_.warning);
    // Has to come before type_ is taken, since an empty table has no entry to point at.
    if (types.empty()) return std::nullopt;
    const std::int32_t type = plan_.type;
    // Points into the gameTypes table, which must therefore outlive this level and keep its
    // entries in place.
    type_ = &types[static_cast<size_t>(type)];
    if (face) {
        if (plan_.daily)
            face->ShowDailyTitle(*type_);
        else
            face->ShowLevelTitle(*type_, plan_.level);
    }
    // Asked for early but not waited for: MeaningsOfLevel reads the table again at the solve, so a
    // text filled in meanwhile is found.
    if (meaningsWanted && meaningAssets && static_cast<size_t>(type) < meaningAssets->size() &&
        (*meaningAssets)[static_cast<size_t>(type)].text.empty())
        meaningsWanted(type);
    SetUpSegmentPool();

    // Lines the board cannot hold are reported instead of crashing or reloading forever.
    const std::string fileName = asset ? asset->name : std::string("level file");
    // Checked after the title is set, so the player still sees which level failed to load.
    if (!readable) {
        ShowUnplayable(fileName, 0, asset ? "cannot be read: " + asset->error : "no level file for this type");
        return std::nullopt;
    }
    LevelLine line = ParseLevel(lines, plan_.level);
    if (!line.error.empty()) {
        ShowUnplayable(fileName, static_cast<long long>(plan_.level) + 1, line.error);
        return std::nullopt;
    }
    if (alsoAssets && static_cast<size_t>(type) < alsoAssets->size())
        also_ = AcceptedAnswers((*alsoAssets)[static_cast<size_t>(type)].text, line.source, line.answer);
    return line;
}

std::optional<LevelLine> GameScene::OpenPackLevel(const OpenPack& p) {
    // Starts from a fresh plan, so no field of an earlier one carries over into the pack.
    plan_ = LevelPlan{};
    plan_.pack = true;
    plan_.level = PackPlay::CurrentLevel(p);
    plan_.levelCount = static_cast<std::int32_t>(p.pack.levels.size());
    // The pack plays as a type of its own: its title, its kind's word, its count.
    packType_ = GameType{"pack", p.pack.title, PackPlay::ShortName(p.pack.kind), plan_.levelCount, "", "", ""};
    // Points at this object's own packType_, so the code that reads type_ for titles and prompts
    // needs no pack case.
    type_ = &packType_;
    if (face) face->ShowPackTitle(p.pack.title, plan_.level, plan_.levelCount);
    SetUpSegmentPool();
    // Relies on CurrentLevel giving an index inside the pack's levels; there is no range check
    // here.
    const PackLevel& lv = p.pack.levels[static_cast<size_t>(plan_.level)];
    also_ = lv.also;
    packMeaning_ = lv.meaning;
    // The empty error field marks the line as good. Pack levels arrive already split into words
    // and do not pass through ParseLevel.
    return LevelLine{lv.source, lv.answer, ""};
}

void GameScene::ShowLevel(const LevelLine& line) {
    const std::string source = ToUpper(line.source);
    if (txtSrc) txtSrc->SetText(source);
    // With short name "antonym" and source "hot" the prompt reads "Find the antonym of 'HOT'"; the
    // spoken form drops the quotes and lowercases the short name.
    promptText_ = "Find the " + type_->shortName + " of '" + source + "'";
    if (txtSliding) txtSliding->SetText(promptText_);
    Announce("Find the " + ToLower(type_->shortName) + " of " + source);
    // Kept in the file's own spelling, because the meanings lookup and the panel's text use it;
    // capitals are for display.
    source_ = line.source;
    Engine::Get().log().Info(line.source + " - " + line.answer);
}

bool GameScene::BuildBoard(const LevelLine& line) {
    Engine& e = Engine::Get();
    // A walk that runs into a corner is drawn again; past the bound the screen loads
    // itself afresh rather than show a short path.
    const int length = static_cast<int>(CharCount(line.answer));
    // The path needs one cell per letter, so its length comes from CharCount and not from the
    // string's byte size.
    std::vector<CellIndex> path = Board::GenerateAnswerPath(length, e.random());
    for (int rerolls = 0; static_cast<int>(path.size()) < length;) {
        e.log().Info("Re-Random.");
        path = Board::GenerateAnswerPath(length, e.random());
        if (++rerolls >= kRerollLimit) {
            e.LoadScene("GameScene");
            // Tells Start to stop: this scene is about to be replaced, so neither cells nor ads
            // are set up.
            return false;
        }
    }
    // The first level of a type explains the type before the first trace; a player's
    // first board teaches the trace, after the definition when there is one.
    lessonQueued_ = Progression::LessonDue();
    // With a definition to read first, the HUD is held and the lesson stays queued for
    // DialogClosed; otherwise it starts at the end of this method.
    if (plan_.explainFirst) {
        SetTouchAllowed(false);
        if (face) face->ShowDef();
    }
    // The path is moved into the board and must not be used after this line.
    board_.emplace(line.answer, std::move(path), e.random());
    board_->Accept(also_);
    // Needs board_ in place, since the cells take their letters from it.
    BuildCells();
    if (lessonQueued_ && !plan_.explainFirst) StartLesson();
    return true;
}

void GameScene::SetUpSegmentPool() {
    // A child's position in the list is the trace step it draws. One without a LineRenderer still
    // takes a slot, as null, so users of segments_ test each entry.
    segments_.clear();
    if (!lineRens) return;
    const Screen& s = Engine::Get().screen();
    const float w = SegmentWidth(s.width, s.height);
    for (auto& child : lineRens->children) {
        LineRenderer* lr = child->Get<LineRenderer>();
        segments_.push_back(lr);
        if (lr) lr->SetWidths(w, w);
    }
}

float GameScene::SegmentWidth(int screenWidth, int screenHeight) {
    // A third of 84 reference pixels at the canvas scale, in world units.
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    // Averages the width and height scales. At 750 by 1334 both are 1, giving 2 * 84 * 0.5 / 3 /
    // 100 = 0.28; doubling both sides gives 0.56.
    return (W / 750.f + H / 1334.f) * 84.f * 0.5f / 3.f / 100.f;
}

void GameScene::BuildCells() {
    Engine& e = Engine::Get();
    static const Prefab kEmpty{};
    for (int r = 0; r < Board::kRows; ++r)
        for (int c = 0; c < Board::kCols; ++c) {
            // Falls back to an empty prefab when none is set, so cells_ gets an object for the
            // position either way. Cells are created row by row, left to right.
            GameObject* obj = e.Instantiate(btnAsBoardChildPrefab ? *btnAsBoardChildPrefab : kEmpty, frPlayAsBoard);
            obj->name = "btn_" + std::to_string(r) + "_" + std::to_string(c);
            if (BtnSetup* input = obj->Get<BtnSetup>()) {
                // Links the cell's input back to this scene with its own position, which is how a
                // press there knows what to report.
                input->puzzle = this;
                input->cell = {r, c};
            }
            if (Text* t = obj->GetInChildren<Text>()) t->SetText(ToUpper(board_->Letter({r, c})));
            cells_[Board::IndexOf({r, c})] = obj;
        }
    // ApplySkin skips a cell whose skin is unchanged, so Normal here assumes the prefab already
    // has the normal look.
    skins_.fill(Skin::Normal);
}

GameObject* GameScene::CellObject(CellIndex c) const {
    if (!board_ || !Board::OnBoard(c)) return nullptr;
    return cells_[Board::IndexOf(c)];
}

// ---- drawing the board ----

void GameScene::ApplySkin(size_t cell, Skin skin) {
    // Redraw calls this for the whole board after each change; most calls end here without
    // touching a sprite.
    if (skins_[cell] == skin) return;
    skins_[cell] = skin;
    GameObject* obj = cells_[cell];
    if (!obj) return;
    GameObject* from = skin == Skin::Traced     ? btnSkinHLPrefab
                       : skin == Skin::Revealed ? btnSkinHintPrefab
                       : skin == Skin::Solved   ? btnSkinSolvedPrefab
                                                : btnSkinNormalPrefab;
    // With a skin object or its image missing, the cell keeps its present sprite and just the
    // letter's colour changes.
    if (Image* img = obj->GetInChildren<Image>(); img && from)
        if (Image* s = from->Get<Image>()) img->SetSprite(s->sprite());
    const bool light = skin == Skin::Traced || skin == Skin::Solved;
    if (Text* t = obj->GetInChildren<Text>()) t->SetColor(light ? look::kLetterTraced : look::kLetter);
}

void GameScene::Redraw() {
    if (!board_) return;
    const Board& b = *board_;
    for (int r = 0; r < Board::kRows; ++r)
        for (int c = 0; c < Board::kCols; ++c) {
            const CellIndex cell{r, c};
            // A letter still turning over counts as revealed before the model knows it, so a
            // redraw during the flip does not put the old look back.
            const bool revealed = b.Revealed(cell) || (flipping_ && *flipping_ == cell);
            const Skin traced = b.solved() ? Skin::Solved : Skin::Traced;
            // The trace wins over a revealed letter: a hinted cell looks traced while in the trace
            // and goes back to its hint look afterwards.
            ApplySkin(Board::IndexOf(cell), b.InTrace(cell) ? traced : revealed ? Skin::Revealed : Skin::Normal);
        }

    // One segment per step of the trace; a pool shorter than the trace just stops drawing.
    const std::vector<CellIndex>& trace = b.trace();
    // Four traced cells want three segments, or two if the pool holds two. The empty case is split
    // off because size() - 1 would wrap round to a huge number.
    const size_t want = std::min(trace.empty() ? 0 : trace.size() - 1, segments_.size());
    // Covers both the old and the new count, so leftovers are visited and hidden. Going from 4
    // segments to 2, entries 0 and 1 are compared, 2 and 3 are switched off, and the resize after
    // the loop drops them. The -1 cells match no real step, so a new entry gets drawn.
    drawnSegments_.resize(std::max(drawnSegments_.size(), want), {{-1, -1}, {-1, -1}});
    Engine& e = Engine::Get();
    for (size_t i = 0; i < drawnSegments_.size(); ++i) {
        LineRenderer* lr = segments_[i];
        if (!lr) continue;
        if (i >= want) {
            if (lr->gameObject->activeSelf()) {
                lr->SetPositionCount(0);
                lr->gameObject->SetActive(false);
            }
            drawnSegments_[i] = {{-1, -1}, {-1, -1}};
            continue;
        }
        const std::pair<CellIndex, CellIndex> ends{trace[i], trace[i + 1]};
        // Adding a cell to a trace leaves the earlier segments as they are and places just the new
        // one.
        if (drawnSegments_[i] == ends && lr->gameObject->activeSelf()) continue;
        drawnSegments_[i] = ends;
        lr->gameObject->SetActive(true);
        lr->SetPositionCount(2);
        const CellIndex points[2] = {ends.first, ends.second};
        for (int p = 0; p < 2; ++p) {
            RectTransform* rt = CellObject(points[p])->GetInChildren<RectTransform>();
            const Vec3 pos = rt ? rt->position() : Vec3{};
            // The cell's position is taken as screen pixels and turned into world units for the
            // line; z is flattened to 0 so the segments share one plane.
            const Vec3 w = e.camera().ScreenToWorldPoint({pos.x, pos.y, 0}, e.screen());
            lr->SetPosition(p, {w.x, w.y, 0});
        }
    }
    drawnSegments_.resize(want);

    // The line shows the traced word while there is one and falls back to the prompt once the
    // trace is empty.
    if (txtSliding) txtSliding->SetText(trace.empty() ? promptText_ : ToUpper(b.TracedWord()));
}

int GameScene::SegmentsShown() const {
    int n = 0;
    for (LineRenderer* lr : segments_)
        if (lr && lr->gameObject->activeInHierarchy() && lr->positionCount() > 0) ++n;
    return n;
}

// ---- tracing ----

void GameScene::PointerDown(CellIndex c) {
    if (!board_) return;
    AfterMove(board_->Press(c));
}

void GameScene::PointerMove(CellIndex c) {
    if (!board_ || !WithinReach(c)) return;
    AfterMove(board_->Enter(c));
}

bool GameScene::WithinReach(CellIndex c) const {
    // While tracing, a cell is entered only near its centre, as swipe games do, so a
    // diagonal that grazes the corner of a side neighbour does not pick it up.
    const GameObject* cell = CellObject(c);
    const GameObject* a = CellObject({0, 0});
    const GameObject* b = CellObject({0, 1});
    // Without laid-out rectangles there is no distance to measure, so the move is let through and
    // the board decides.
    if (!cell || !a || !b || !cell->rect() || !a->rect() || !b->rect()) return true;
    // The distance between the first two cells of the top row stands for the whole grid's spacing.
    const float pitch = b->rect()->rect.Centre().x - a->rect()->rect.Centre().x;
    const Vec2 centre = cell->rect()->rect.Centre();
    const Vec2 p = Engine::Get().pointer();
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    const float reach = kReach * pitch;
    // With a pitch of 100 the reach is 40: a pointer 20 and 30 off centre gives 1300 against 1600
    // and enters, 30 and 30 gives 1800 and does not. Writing !(pitch > 0) lets zero, negative and
    // NaN pitches pass.
    return !(pitch > 0) || dx * dx + dy * dy <= reach * reach;
}

void GameScene::AfterMove(Board::Move move) {
    // An ignored move left the trace as it was, so there is nothing to draw, say or buzz.
    if (move == Board::Move::Ignored) return;
    if (move == Board::Move::Started) {
        // A new trace: the last release's note and the lesson's hand make way.
        ShowNote("", look::kTileWrong, 0);
        StopLessonHand();
    }
    Redraw();
    const Board& b = *board_;
    // Tested first because stepping back can empty the trace, and the last branch calls back(),
    // which needs at least one cell.
    if (b.trace().empty()) {
        Announce("Trace cleared");
    } else if (move == Board::Move::SteppedBack) {
        Announce(ToUpper(b.TracedWord()));
    } else {
        // The letter just added, as a sighted player sees it light up.
        Announce(ToUpper(b.Letter(b.trace().back())));
        Buzz(kTraceBuzzMs);
    }
}

void GameScene::PointerUp() { Release(true); }

void GameScene::CheckTrace() { Release(false); }

void GameScene::Release(bool pointer) {
    if (!board_) return;
    // Trace and word are copied before LetGo, so the feedback below does not depend on what the
    // release leaves in the board.
    const std::vector<CellIndex> traced = board_->trace();
    const std::string word = ToUpper(board_->TracedWord());
    switch (board_->LetGo()) {
        case Board::Release::Solved:
            EndLesson();
            Redraw();  // the answer shows as solved
            // Stays off until the panel opens; a hint still on its way sees the solved board and
            // does not switch it on again.
            SetTouchAllowed(false);
            Engine::Get().log().Info("Done.");
            // The clock stops at the release, so the completion delay is not counted in the
            // player's time.
            solvedAt_ = Engine::Get().time();
            LightWord();
            Announce(word + ", right");
            Buzz(kSolveBuzzMs);
            CompleteLevelAfter(kCompletionDelay);
            return;
        case Board::Release::Wrong:
            // Brings the cells in step with the board before FlashWrong starts its motion on them.
            Redraw();
            // One letter pressed and let go is a tap, not a guess: say how to trace instead.
            if (pointer && traced.size() == 1 && !board_->Accepts(board_->Letter(traced[0]))) {
                ShowNote(kTapAdvice, look::kSecondary, kTapHold);
                Announce(kTapAdvice);
                return;
            }
            FlashWrong(traced);
            ShowNote(word, look::kWrongNote, kWrongHold);
            Announce(word + ", wrong");
            return;
        case Board::Release::Ignored:
            // A check with nothing traced is answered too, for whoever cannot see the board.
            if (!pointer && !board_->solved()) Announce("No letters traced yet");
            return;
    }
}

void GameScene::ShowNote(const std::string& text, Color fill, float seconds) {
    if (!txtWrong) return;
    // The text sits on a pill, its parent object, and both hide together; without a parent the
    // text's own object takes that part.
    GameObject* pill = txtWrong->gameObject->parent ? txtWrong->gameObject->parent : txtWrong->gameObject;
    if (text.empty()) {
        if (!txtWrong->text().empty()) txtWrong->SetText("");
        pill->SetActive(false);
        return;
    }
    txtWrong->SetText(text);
    if (Image* img = pill->Get<Image>()) img->SetSprite(ui::Tile("note", fill, 30));
    pill->SetActive(true);
    // Each note takes a new number and its timer hides it only if that number is still the latest.
    // If note 1 holds for 1.6 seconds and note 2 appears after 0.5, the first timer finds 2 and
    // leaves the newer note up.
    const int shown = ++noteShown_;
    Engine::Get().StartTask(gameObject, seconds, [this, shown] {
        if (shown == noteShown_) ShowNote("", look::kTileWrong, 0);
    });
}

// ---- keyboard ----

bool GameScene::OnKey(const KeyEvent& key) {
    Engine& e = Engine::Get();
    // Keys reach the board only where a tap would: not under a dialog or a panel.
    if (!board_ || !e.Reachable(CellObject({0, 0}))) return false;
    Board& b = *board_;
    if (key.key != Key::Tab && key.key != Key::ShiftTab) StopLessonHand();  // the keyboard's press
    switch (key.key) {
        case Key::Letter: {
            // Returns true although nothing happens: the key counts as taken and is not offered
            // elsewhere.
            if (b.solved()) return true;
            CellIndex at;
            const Board::Move m = b.TypeLetter(key.letter, &at);
            if (m == Board::Move::Ignored) {
                NoSound();
                return true;
            }
            // A cursor already on screen follows the typed letter; a player who has not used the
            // arrows does not get one.
            if (cursor_) PlaceCursor(b.trace().back());
            AfterMove(m);
            return true;
        }
        case Key::Backspace: AfterMove(b.StepBack()); return true;
        case Key::Enter: CheckTrace(); return true;
        case Key::Escape:
            // With a trace, Escape drops it; without one it is the HUD's.
            if (!b.Clear()) return false;
            // Clear reports no Move of its own. SteppedBack with an empty trace makes AfterMove
            // redraw and say "Trace cleared", without a buzz.
            AfterMove(Board::Move::SteppedBack);
            return true;
        case Key::Up: MoveCursor(-1, 0); return true;
        case Key::Down: MoveCursor(1, 0); return true;
        case Key::Left: MoveCursor(0, -1); return true;
        case Key::Right: MoveCursor(0, 1); return true;
        case Key::Space: AddCursorCell(); return true;
        default: return false;
    }
}

void GameScene::PlaceCursor(CellIndex c) {
    if (cursor_ == c && cursorFrame_) return;
    Engine& e = Engine::Get();
    // The old frame has to go before cursorFrame_ is overwritten, as that is the pointer kept to
    // it here.
    if (cursorFrame_) e.Destroy(cursorFrame_);
    cursor_ = c;
    cursorFrame_ = AddOutline(e, CellObject(c), "Cursor", look::kCursor, 1, 5);
}

void GameScene::MoveCursor(int dRow, int dCol) {
    // The first arrow shows the cursor where it is; later ones move it, up to the edges.
    if (!cursor_) return PlaceCursor({0, 0});
    // Clamped, not wrapped: Up from row 0 stays in row 0, and PlaceCursor then finds nothing to
    // change.
    const CellIndex to{std::clamp(cursor_->row + dRow, 0, Board::kRows - 1),
                       std::clamp(cursor_->col + dCol, 0, Board::kCols - 1)};
    PlaceCursor(to);
}

void GameScene::AddCursorCell() {
    // The first Space shows the cursor in the corner without adding a letter.
    if (!cursor_) return PlaceCursor({0, 0});
    Board& b = *board_;
    if (b.solved()) return;
    // Mirrors the pointer: the first cell is a press and later ones are entered, but without the
    // distance test, since the cell is named outright.
    const Board::Move m = b.trace().empty() ? b.Press(*cursor_) : b.Enter(*cursor_);
    if (m == Board::Move::Ignored) {
        NoSound();
        // Said, not only buzzed: a screen reader's player hears why nothing changed.
        if (!b.trace().empty() && !(b.trace().back() == *cursor_))
            Announce(ToUpper(b.Letter(*cursor_)) + " is not next to the last letter");
        return;
    }
    AfterMove(m);
}

void GameScene::ActivateCell(CellIndex c) {
    if (!board_ || !Board::OnBoard(c) || !Engine::Get().Reachable(CellObject(c))) return;
    // Has to come first: without a cursor, AddCursorCell would place it at the corner and add
    // nothing.
    PlaceCursor(c);
    AddCursorCell();
}

void GameScene::FocusCell(CellIndex c) {
    if (board_ && Board::OnBoard(c) && Engine::Get().Reachable(CellObject(c))) PlaceCursor(c);
}

// ---- completion ----

void GameScene::CompleteLevelAfter(float delay) {
    Engine::Get().StartTask(gameObject, delay, [this] {
        AdRouting::HideBanner();
        if (plan_.pack) return CompletePackLevel();
        // Called once per solve; the texts and the ad below read its outcome instead of asking
        // again.
        const SolveOutcome solve = Progression::Solve(plan_);
        // Solved by another right answer: the panel names the traced word and the listed pair.
        std::string text = source_ + " vs. " + board_->answer();
        // For source "hot", listed "cold" and traced "chilly" this gives "hot vs. chilly (listed:
        // hot vs. cold)". The listed answer is lowercased for the comparison so that capitals in
        // the file do not make it look like another word.
        if (!board_->solvedBy().empty() && board_->solvedBy() != ToLower(board_->answer()))
            text = source_ + " vs. " + board_->solvedBy() + " (listed: " + text + ")";
        if (solve.finishedList) text += ". YOU'VE DONE ALL THE LEVELS FOR THIS PART.";
        if (solve.daily.paid) text += ". +" + std::to_string(solve.coinsPaid) + " COINS";
        if (plan_.daily) ShowDailyLines(solve);
        std::string reward =
            "LEVEL " + std::to_string(plan_.level + 1LL) + " OF " + std::to_string(type_->levelCount) + " DONE";
        // Three coins on level index 1 of 344 read "+3 COINS · LEVEL 2 OF 344 DONE". A daily pair
        // skips this, as ShowDailyLines has filled its lines.
        if (solve.coinsPaid > 0 && !plan_.daily)
            reward = "+" + std::to_string(solve.coinsPaid) + " COINS \u00b7 " + reward;
        if (Success* panel = SuccessPanel()) {
            if (!plan_.daily) panel->SetReward(reward);
            panel->ShowCanvas(plan_.daily ? "DAILY PAIR" : type_->name, text, MeaningsOfLevel());
        }
        // A second task, started after the panel is shown, so the ad arrives over the finished
        // result.
        if (solve.interstitialDue)
            Engine::Get().StartTask(gameObject, kInterstitialDelay, [] { AdRouting::ShowAds(); });
    });
}

void GameScene::CompletePackLevel() {
    const OpenPack* p = PackPlay::Playing();
    // The pack is looked up again after the delay; if none is open by then, no progress is stored
    // and no panel appears.
    if (!p) return;
    // A pack pays no coins and counts toward no interstitial: its progress is its own.
    Progression::LessonLearned();
    const bool finished = PackPlay::Solve(*p, solvedAt_ - startedAt_, hintsUsed_);
    std::string text = source_ + " vs. " + board_->solvedBy();
    if (board_->solvedBy() != ToLower(board_->answer()))
        text += " (listed: " + source_ + " vs. " + board_->answer() + ")";
    Success* panel = SuccessPanel();
    if (!panel) return;
    const std::string done =
        "LEVEL " + std::to_string(plan_.level + 1LL) + " OF " + std::to_string(plan_.levelCount) + " DONE";
    // Tested before finished, so a preview does not show the pack's closing summary even when its
    // pair completes the pack.
    if (p->preview) {
        panel->SetReward("PREVIEW OF THE FIRST PAIR");
    } else if (finished) {
        // The pack's end: a summary the student can share back in place of NEXT.
        const std::string summary = PackPlay::Summary(*p);
        // The panel gets the summary without its first line and the whole text for sharing. With
        // no newline, find gives npos, npos + 1 wraps to 0, and the full text is shown.
        panel->SetSummary(summary.substr(summary.find('\n') + 1), summary);
        text += ". THE PACK IS DONE.";
    } else {
        panel->SetReward(done);
    }
    panel->ShowCanvas(p->pack.title, text, MeaningsOfLevel());
}

Success* GameScene::SuccessPanel() const {
    return face && face->canvasSuccess ? face->canvasSuccess->Get<Success>() : nullptr;
}

void GameScene::ShowDailyLines(const SolveOutcome& solve) {
    // From the level's opening to the right release, the same span a pack stores.
    const double seconds = solvedAt_ - startedAt_;
    const std::string stats = "STREAK " + std::to_string(solve.streak) + "  BEST " +
                              std::to_string(solve.daily.record.best) + "  TIME " + daily::Clock(seconds) + "  HINTS " +
                              std::to_string(hintsUsed_);
    if (face && face->canvasSuccess)
        if (Success* s = face->canvasSuccess->Get<Success>())
            s->SetDaily(stats, daily::ShareText(plan_.date, type_->name, seconds, hintsUsed_, solve.streak));
}

std::string GameScene::MeaningsOfLevel() const {
    // A pack level has one meaning, put after its answer: answer "cold" gives "COLD: " and then
    // the text. The type files are not consulted.
    if (plan_.pack) return packMeaning_.empty() || !board_ ? "" : ToUpper(board_->answer()) + ": " + packMeaning_;
    if (!meaningAssets || static_cast<size_t>(plan_.type) >= meaningAssets->size() || !board_) return "";
    const TextAsset& file = (*meaningAssets)[static_cast<size_t>(plan_.type)];
    std::string error;
    const auto p = Meanings::Lookup(file.text, source_, board_->answer(), &error);
    // A lookup error is logged and costs the player just the meanings; the panel opens with an
    // empty text for them.
    if (!error.empty()) Engine::Get().log().Error(file.name + ": " + error);
    return p ? MeaningText(source_, board_->answer(), p->source, p->answer) : "";
}

std::string GameScene::MeaningText(const std::string& source, const std::string& answer,
                                   const std::string& sourceMeaning, const std::string& answerMeaning) {
    if (sourceMeaning == answerMeaning) return ToUpper(source) + ", " + ToUpper(answer) + ": " + sourceMeaning;
    return ToUpper(source) + ": " + sourceMeaning + "\n" + ToUpper(answer) + ": " + answerMeaning;
}

// ---- hints and rewards ----

void GameScene::Hint() {
    if (face && face->canvasRequests) face->canvasRequests->SetActive(false);
    Engine& e = Engine::Get();
    // Needs a board to choose a cell from; without one the hint ends the same way as with no
    // letter left.
    const std::optional<CellIndex> cell = board_ ? Progression::BuyHint(*board_, e.random()) : std::nullopt;
    if (!cell) {
        // Nothing left to reveal: keep the coins and give the HUD back.
        e.log().Info("hint: every letter is already revealed");
        SetTouchAllowed(true);
        return;
    }
    // Counted after the purchase has given a cell, so a hint that reveals nothing does not show up
    // in the level's statistics.
    ++hintsUsed_;
    e.log().Info("hint.");
    // The flip starts at once, while the model's reveal waits for the delay; flipping_ covers the
    // gap for Redraw.
    FlipCell(*cell);
    RevealLetterAfter(kRevealDelay, *cell);
}

void GameScene::RevealLetterAfter(float delay, CellIndex cell) {
    Engine::Get().StartTask(gameObject, delay, [this, cell] {
        // A level solved meanwhile keeps the HUD off: its completion is on the way.
        if (!board_ || !board_->solved()) SetTouchAllowed(true);
        // Redraws and speaks only when the board accepts the reveal. Row and column are spoken
        // from 1, so cell {0, 2} is "row 1, column 3".
        if (board_ && board_->Reveal(cell)) {
            Redraw();
            Announce("Hint: row " + std::to_string(cell.row + 1) + ", column " + std::to_string(cell.col + 1) + " is " +
                     ToUpper(board_->Letter(cell)));
        }
    });
}

void GameScene::RewardSuccess() {
    if (face && face->canvasRequests) face->canvasRequests->SetActive(false);
    // The returned value is the balance after the payment, spoken next to the fixed reward.
    const std::int32_t coins = Progression::PayReward();
    SetTouchAllowed(true);
    Announce("Reward: " + std::to_string(Progress::COIN_PER_REWARD) + " coins. Coins: " + std::to_string(coins));
}

// ---- banner room ----

float GameScene::BannerRoom(float y, int screenWidth, int screenHeight, float dpi) {
    // The board's bottom edge less half a 45-pixel margin at the canvas scale, in dp.
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    // At 750 by 1334 the margin term is 2 * -0.5 * 45 = -45. With y at 200 that leaves 155 pixels:
    // 155 dp at 160 dpi, enough for a banner, but 77.5 dp at 320 dpi, which is below
    // kBannerRoomNeeded.
    return 160.f / dpi * ((H / 1334.f + W / 750.f) * -0.5f * 45.f + y);
}

void GameScene::CheckBannerSpaceAfter(float delay) {
    Engine::Get().StartTask(gameObject, delay, [this] {
        // A solved level keeps the banner hidden until the next one.
        if (board_ && board_->solved()) return;
        // The last cell stands for the board's bottom edge. If it or its transform is missing, the
        // room cannot be measured and no banner is shown.
        GameObject* corner = CellObject({Board::kRows - 1, Board::kCols - 1});
        RectTransform* rt = corner ? corner->GetInChildren<RectTransform>() : nullptr;
        if (!rt) return;
        const Screen& s = Engine::Get().screen();
        if (BannerRoom(rt->position().y, s.width, s.height, s.dpi) >= kBannerRoomNeeded) {  // NaN fails too
            Engine::Get().log().Info("Banner ok.");
            AdRouting::ShowBanner();
        }
    });
}

}  // namespace pt
