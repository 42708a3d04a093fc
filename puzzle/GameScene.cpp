/*
 * Runs one puzzle level from its line in a level file to the reward. Start reads the line, draws a
 * random path of neighbouring cells for the answer and builds the board around it. Pointer events
 * then grow or shorten tracePath, which drives the highlights, the line segments and the text in
 * txtSliding. A release compares that text with the answer and either schedules the completion or
 * puts the board back to rest. Cells carry their row and column in their names, and CellAt
 * bounds-checks them.
 */
#include "puzzle/GameScene.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/Common.h"
#include "core/SingleInstance.h"
#include "engine/engine.h"
#include "engine/text_util.h"
#include "screens/GameFace.h"
#include "screens/Requests.h"
#include "screens/Success.h"

namespace pt {

GameScene* GameScene::Inst = nullptr;

namespace {
constexpr int kRows = 5, kCols = 5;
constexpr int kRerollLimit = 5001;

// True only when the whole string is one integer that fits 32 bits. For "12x" it returns false
// although out is already 12, so callers must test the result first.
bool ParseDecimal(const std::string& s, std::int32_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// ---- A. creation ----

void GameScene::Awake() {
    Engine& e = Engine::Get();
    e.targetFrameRate = 60;
    // Half the screen height at 100 pixels to a world unit: 1334 pixels give 6.67. SegmentWidth
    // divides by the same 100.
    e.camera().orthographicSize = static_cast<float>(e.screen().height) / 100.f * 0.5f;
    ClaimInstance(this, false);
}

void GameScene::OnDestroy() { ReleaseInstance(this); }

void GameScene::Fields(FieldVisitor& v) {
    v.TextField("txtSrc", txtSrc);
    v.TextField("txtSliding", txtSliding);
}

// ---- level file ----

std::vector<std::string> GameScene::ReadLevelLines(const TextAsset& resource) {
    // Splitting at '\n' leaves the '\r' of Windows line ends in place; unless dropped below, it
    // would become part of the answer.
    std::vector<std::string> lines = Split(resource.text, '\n');
    for (auto& l : lines) {
        std::string clean;
        clean.reserve(l.size());
        for (char c : l)
            if (c != '\r' && c != '\n') clean += c;
        l = std::move(clean);
    }
    return lines;
}

// ---- B. start-up ----

void GameScene::ShowUnplayable(const std::string& fileName, int lineNumber, const std::string& why) {
    Engine::Get().log().Error(fileName + (lineNumber > 0 ? ":" + std::to_string(lineNumber) : std::string()) + ": " +
                              why);
    // Kept in promptText as well as shown, because PointerUp writes promptText back after a failed
    // release.
    promptText = "THIS LEVEL CANNOT BE LOADED.";
    if (txtSliding) txtSliding->SetText(promptText);
    levelPlayable_ = false;
}

// Each early return leaves board empty and levelPlayable_ false, so presses find no cell and Hint
// finds no candidates.
void GameScene::Start() {
    Engine& e = Engine::Get();
    // 1. A type outside the tables (a damaged store) plays as antonyms.
    const std::int32_t storedType = e.store().GetInt(Common::KEY_G_TYPE);
    if (!Common::StoredGameTypeValid())
        e.log().Warning("stored game type " + std::to_string(storedType) + " is not 0, 1 or 2; playing type 0");
    const std::int32_t type = Common::GameTypeIndex();
    const TextAsset* asset = texAssets[static_cast<size_t>(type)];
    // 2, 3.
    std::vector<std::string> lines;
    if (asset && asset->error.empty()) lines = ReadLevelLines(*asset);
    const std::int32_t level = Common::GetCurrLevel();
    // 4.
    const std::int32_t maxLevel = Common::maxLevels[static_cast<size_t>(type)];
    // Levels are stored from 0 and shown from 1; the cast comes before the addition so that it
    // cannot overflow 32 bits.
    if (GameFace::Inst && GameFace::Inst->txtGType)
        GameFace::Inst->txtGType->SetText(Common::gTypeNames[static_cast<size_t>(type)] + "-LEVEL " +
                                          std::to_string(static_cast<long long>(level) + 1) + "/" +
                                          std::to_string(maxLevel));
    SetUpSegmentPool();

    // 5. Lines the board cannot hold are reported instead of crashing or reloading forever.
    const std::string fileName = asset ? asset->name : std::string("level file");
    if (!asset || !asset->error.empty()) {
        ShowUnplayable(fileName, 0, asset ? "cannot be read: " + asset->error : "no level file for this type");
        return;
    }
    if (level < 0 || static_cast<size_t>(level) >= lines.size()) {
        ShowUnplayable(fileName, level + 1,
                       "no level " + std::to_string(static_cast<long long>(level) + 1) + " (the file has " +
                           std::to_string(lines.size()) + " lines)");
        return;
    }
    const std::string& line = lines[static_cast<size_t>(level)];
    std::vector<std::string> parts = Split(line, '-');
    if (parts.size() < 2) {
        ShowUnplayable(fileName, level + 1, "no '-' between the source word and the answer");
        return;
    }
    const size_t n = CharCount(parts[1]);
    // GenerateAnswerPath returns a start cell even for length 0, so an empty answer would pass the
    // re-roll test and must stop here.
    if (n == 0) {
        ShowUnplayable(fileName, level + 1, "the answer is empty");
        return;
    }
    // A path visits no cell twice, so one longer than 5 * 5 = 25 cells can never be drawn.
    if (n > static_cast<size_t>(kRows * kCols)) {
        ShowUnplayable(fileName, level + 1, "the answer has " + std::to_string(n) + " letters; the board holds 25");
        return;
    }
    // 6-9.
    if (txtSrc) txtSrc->SetText(ToUpper(parts[0]));
    promptText = "Find the " + Common::gTypeNames_Short[static_cast<size_t>(type)] + " of '" + ToUpper(parts[0]) + "'";
    if (txtSliding) txtSliding->SetText(promptText);
    sourceWord = parts[0];
    answerWord = parts[1];
    e.log().Info(sourceWord + " - " + answerWord);

    // 10. Re-roll short paths; past the bound, reload the screen and build nothing here.
    const int len = static_cast<int>(n);
    answerPath = GenerateAnswerPath(len, kRows, kCols);
    int k = 0;
    // A walk that hit a dead end comes back short. The limit is tested after the new draw, so at k
    // = 5001 the path is dropped whatever its length.
    while (answerPath.size() < n) {
        answerPath.clear();
        e.log().Info("Re-Random.");
        ++k;
        answerPath = GenerateAnswerPath(len, kRows, kCols);
        if (k >= kRerollLimit) {
            answerPath.clear();
            e.LoadScene("GameScene");
            return;
        }
    }
    levelPlayable_ = true;
    // 11.
    std::vector<std::string> fillers = FillerLetters(answerWord);
    // 12.
    if (level == 0) {
        // Level 0 is the first of its type, so the definition opens by itself. ShowDef does not
        // turn touch back on.
        touchAllowed = false;
        ShowDef();
    }
    // 13.
    board = BuildBoard(frPlayAsBoard, btnAsBoardChildPrefab, kRows, kCols, answerPath, answerWord, fillers);
    // 15-17.
    Common::CreateAds();
    Common::CheckRewards();
    CheckBannerSpaceAfter(4);
}

// Collects one entry per child of lineRens, in child order. A child without a LineRenderer is kept
// as null so that entry i still belongs to child i; users of the pool test for it.
void GameScene::SetUpSegmentPool() {
    lineRenderers.clear();
    if (!lineRens) return;
    const Screen& s = Engine::Get().screen();
    const float w = SegmentWidth(s.width, s.height);
    for (auto& child : lineRens->children) {
        LineRenderer* lr = child->Get<LineRenderer>();
        lineRenderers.push_back(lr);
        if (lr) lr->SetWidths(w, w);
    }
}

// Averages the width ratio to 750 and the height ratio to 1334, then scales. At 750 by 1334 that
// is (1 + 1) * 84 * 0.5 / 3 / 100 = 0.28.
float GameScene::SegmentWidth(int screenWidth, int screenHeight) {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    float v = W / 750.f;
    const float h = H / 1334.f;
    v = v + h;
    v = v * 84.f;
    v = v * 0.5f;
    v = v / 3.f;
    v = v / 100.f;
    return v;
}

// ---- C. definition ----

void GameScene::ShowDef() {
    Common::SetInt(Common::KEY_REQUEST, DEF);
    if (!GameFace::Inst || !GameFace::Inst->canvasRequests) return;
    Requests* req = GameFace::Inst->canvasRequests->Get<Requests>();
    if (!req) return;
    const std::int32_t type = Common::GameTypeIndex();
    req->ShowRequest(Common::gTypeNames_Short[static_cast<size_t>(type)], Common::defs[static_cast<size_t>(type)]);
}

// ---- answer path ----

std::vector<CellIndex> GameScene::GenerateAnswerPath(int length, int rows, int cols) {
    // Random walk without backtracking, diagonals included. It returns at least one cell but can
    // be shorter than length, which the caller has to check. rows and cols must be positive.
    std::vector<CellIndex> result;
    std::vector<std::vector<bool>> visited(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols)));
    Random& rnd = Engine::Get().random();
    const int r = rnd.Range(0, rows);
    const int c = rnd.Range(0, cols);
    result.emplace_back(r, c);
    visited[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
    if (length >= 2) {
        for (int i = 0; i < length - 1; ++i) {
            const CellIndex last = result.back();
            std::vector<CellIndex> free = FreeNeighbours(visited, last.row, last.col, rows, cols);
            // Stuck: neither last nor visited changes from here, so the remaining rounds find
            // nothing either and the short path is returned.
            if (free.empty()) continue;
            const int k = rnd.Range(0, static_cast<int>(free.size()));
            const CellIndex next = free[static_cast<size_t>(k)];
            visited[static_cast<size_t>(next.row)][static_cast<size_t>(next.col)] = true;
            result.push_back(next);
        }
    }
    return result;
}

// A random index picks from this list by position, so reordering the calls changes which path a
// given random sequence gives.
std::vector<CellIndex> GameScene::FreeNeighbours(const std::vector<std::vector<bool>>& visited, int r, int c,
                                                 int rows, int cols) {
    std::vector<CellIndex> list;
    AddIfFree(visited, list, r - 1, c - 1, rows, cols);
    AddIfFree(visited, list, r - 1, c, rows, cols);
    AddIfFree(visited, list, r - 1, c + 1, rows, cols);
    AddIfFree(visited, list, r, c - 1, rows, cols);
    AddIfFree(visited, list, r, c + 1, rows, cols);
    AddIfFree(visited, list, r + 1, c - 1, rows, cols);
    AddIfFree(visited, list, r + 1, c, rows, cols);
    AddIfFree(visited, list, r + 1, c + 1, rows, cols);
    return list;
}

void GameScene::AddIfFree(const std::vector<std::vector<bool>>& visited, std::vector<CellIndex>& list, int r,
                          int c, int rows, int cols) {
    // The bounds come first because && stops there; visited is never indexed with -1 or with rows.
    if (r >= 0 && r < rows && c >= 0 && c < cols && !visited[static_cast<size_t>(r)][static_cast<size_t>(c)])
        list.emplace_back(r, c);
}

// ---- board ----

bool GameScene::PathContains(int row, int col, const std::vector<CellIndex>& list) {
    for (const auto& ci : list)
        if (ci.row == row && ci.col == col) return true;
    return false;
}

bool GameScene::ContainsLetter(const std::string& s, const std::vector<std::string>& list) {
    for (const auto& x : list)
        if (x == s) return true;
    return false;
}

// Takes the answer's letters out of alphaStrs, so that they appear on the path alone; the
// comparison is case-sensitive. If alphaStrs holds 26 letters, "hot" leaves 23 for the 22 cells
// off the path.
std::vector<std::string> GameScene::FillerLetters(const std::string& answer) {
    const std::vector<std::string> chars = SplitChars(answer);
    std::vector<std::string> result;
    for (const auto& a : Common::alphaStrs)
        if (!ContainsLetter(a, chars)) result.push_back(a);
    return result;
}

// Works in two passes: the first creates the cells and gives those off the path a filler, the
// second writes the answer along the path. The caller's fillers list is used up on the way.
Board GameScene::BuildBoard(GameObject* parent, const Prefab* tmpl, int rows, int cols,
                            const std::vector<CellIndex>& path, const std::string& answer,
                            std::vector<std::string>& fillers) {
    Engine& e = Engine::Get();
    Board b;
    b.reserve(static_cast<size_t>(rows));
    static const Prefab kEmpty{};
    for (int i = 0; i < rows; ++i) {
        b.emplace_back();
        b.back().reserve(static_cast<size_t>(cols));
        for (int j = 0; j < cols; ++j) {
            GameObject* inst = e.Instantiate(tmpl ? *tmpl : kEmpty, parent);
            // ParseCellName reads row and column back from this name, so the two formats must
            // change together: row 2, column 3 is "btn_2_3".
            inst->name = "btn_" + std::to_string(i) + "_" + std::to_string(j);
            b.back().emplace_back(inst, false, 0);
            BoardCell& cell = b.back().back();
            Text* t = inst->GetInChildren<Text>();
            if (PathContains(i, j, path)) {
                if (t) t->SetText("");
                cell.letter = "";
            } else if (!fillers.empty()) {
                // Each filler entry is erased once used. When none are left this branch is skipped
                // and the cell keeps an empty letter.
                const int k = e.random().Range(0, static_cast<int>(fillers.size()));
                if (t) t->SetText(ToUpper(fillers[static_cast<size_t>(k)]));
                cell.letter = fillers[static_cast<size_t>(k)];
                fillers.erase(fillers.begin() + k);
            }
        }
    }
    const std::vector<std::string> chars = SplitChars(answer);
    for (size_t p = 0; p < path.size() && p < chars.size(); ++p) {
        BoardCell& cell = b[static_cast<size_t>(path[p].row)][static_cast<size_t>(path[p].col)];
        if (Text* t = cell.cellObject->GetInChildren<Text>()) t->SetText(ToUpper(chars[p]));
        cell.letter = chars[p];
    }
    return b;
}

// Returns null outside the board, and so for the empty board of an unplayable level. The pointer
// is good only until board is assigned anew.
BoardCell* GameScene::CellAt(std::int32_t row, std::int32_t col) {
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= board.size()) return nullptr;
    auto& r = board[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= r.size()) return nullptr;
    return &r[static_cast<size_t>(col)];
}

// ---- tracing ----

std::pair<std::int32_t, std::int32_t> GameScene::ParseCellName(const std::string& name) {
    // Needs exactly three pieces but ignores the first: "btn_2_3" gives {2, 3}, "btn_2" gives {-1,
    // -1}. Callers test the row alone; CellAt refuses a negative column.
    std::vector<std::string> pieces = Split(name, '_');
    std::int32_t r = -1, c = -1;
    if (pieces.size() == 3 && ParseDecimal(pieces[1], r) && ParseDecimal(pieces[2], c)) return {r, c};
    return {-1, -1};
}

// True for the eight surrounding cells, false for the cell itself: from (1,1), (2,2) passes and
// (1,3) fails with dc = 2. The 64-bit cast keeps the subtraction from overflowing.
bool GameScene::IsAdjacent(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2) {
    const std::int64_t dr = std::llabs(static_cast<std::int64_t>(row1) - row2);
    const std::int64_t dc = std::llabs(static_cast<std::int64_t>(col1) - col2);
    return (dr == 1 && dc == 1) || (dr == 0 && dc == 1) || (dr == 1 && dc == 0);
}

// Joins the stored letters, so callers upper-case the result for show. at() throws on a cell
// outside board.
std::string GameScene::TracedWord(const std::vector<CellIndex>& list) const {
    std::string s;
    for (const auto& ci : list) {
        const auto& r = board.at(static_cast<size_t>(ci.row));
        s += r.at(static_cast<size_t>(ci.col)).letter;
    }
    return s;
}

// The skin object only lends its sprite. If it or either Image is missing the picture stays, but
// the text colour still changes.
void GameScene::ApplyHighlightSkin(GameObject* cell, GameObject* skin) {
    if (!cell) return;
    if (Image* img = cell->GetInChildren<Image>(); img && skin)
        if (Image* s = skin->Get<Image>()) img->SetSprite(s->sprite());
    if (Text* t = cell->GetInChildren<Text>()) t->SetColor(Common::hlTxtColor);
}

void GameScene::ApplyNormalTextSkin(GameObject* cell, GameObject* skin) {
    if (!cell) return;
    if (Image* img = cell->GetInChildren<Image>(); img && skin)
        if (Image* s = skin->Get<Image>()) img->SetSprite(s->sprite());
    if (Text* t = cell->GetInChildren<Text>()) t->SetColor(Common::normalTxtColor);
}

// Leaves the text colour alone, so a hint that lands on a cell being traced keeps its highlighted
// letter.
void GameScene::ApplyHintSkin(GameObject* cell, GameObject* skin) {
    if (!cell) return;
    if (Image* img = cell->GetInChildren<Image>(); img && skin)
        if (Image* s = skin->Get<Image>()) img->SetSprite(s->sprite());
}

void GameScene::PointerDown(const std::string& name) {
    // A solved board takes no presses: the level is scored once.
    if (levelSolved_) return;
    auto [row, col] = ParseCellName(name);
    if (row < 0) return;
    BoardCell* cell = CellAt(row, col);
    if (!cell) return;
    // Set only after the name has led to a real cell, so isTracing implies a non-empty tracePath;
    // PointerMove depends on that.
    isTracing = true;
    tracePath.clear();
    tracePath.emplace_back(row, col);
    cell->selected = true;
    ApplyHighlightSkin(cell->cellObject, btnSkinHLPrefab);
    if (txtSliding) txtSliding->SetText(ToUpper(TracedWord(tracePath)));
}

// Entering a new neighbour extends the trace; entering a cell already on it cuts the trace back to
// that cell. A jump over a gap adds nothing.
void GameScene::PointerMove(const std::string& name) {
    if (!isTracing) return;
    auto [row, col] = ParseCellName(name);
    if (row < 0) return;
    BoardCell* cell = CellAt(row, col);
    if (!cell) return;
    if (cell->selected) {
        int k = -1;
        for (size_t i = 0; i < tracePath.size(); ++i)
            if (tracePath[i].row == row && tracePath[i].col == col) {
                k = static_cast<int>(i);
                break;
            }
        if (k < 0) return;
        const int n = static_cast<int>(tracePath.size());
        // Segment s joins entries s and s + 1, so it goes together with entry s + 1. With four
        // cells and a return to k = 1, s runs 2, 1 and segment 0 stays. Re-entering the last cell
        // removes nothing.
        for (int s = n - 2; s >= k; --s) {
            const CellIndex last = tracePath.back();
            tracePath.pop_back();
            Reset(last.row, last.col);
            if (txtSliding) txtSliding->SetText(ToUpper(TracedWord(tracePath)));
            HideSegment(s);
        }
        return;
    }
    const CellIndex last = tracePath.back();
    if (!IsAdjacent(last.row, last.col, row, col)) return;
    cell->selected = true;
    tracePath.emplace_back(row, col);
    ApplyHighlightSkin(cell->cellObject, btnSkinHLPrefab);
    if (txtSliding) txtSliding->SetText(ToUpper(TracedWord(tracePath)));
    DrawLastSegment(tracePath);
}

// IsTraceCorrect reads the text on screen, so promptText may be written back only after it. A
// correct trace returns early and keeps its highlights and lines.
void GameScene::PointerUp() {
    if (levelSolved_) return;
    isTracing = false;
    // An unplayable level can have an empty answerWord, which would match an empty text;
    // levelPlayable_ rules that out.
    if (levelPlayable_ && IsTraceCorrect()) {
        // Blocks further presses and releases, so the completion is scheduled once.
        levelSolved_ = true;
        touchAllowed = false;
        Engine::Get().log().Info("Done.");
        CompleteLevelAfter(2.5f);
        return;
    }
    Reset(tracePath);
    tracePath.clear();
    HideAllSegments();
    if (txtSliding) txtSliding->SetText(promptText);
}

// A revealed cell goes back to the hint picture instead of the plain one, so a hint outlasts a
// failed trace.
void GameScene::Reset(std::int32_t row, std::int32_t col) {
    BoardCell* cell = CellAt(row, col);
    if (!cell) return;
    cell->selected = false;
    if (cell->hintState == 1)
        ApplyNormalTextSkin(cell->cellObject, btnSkinHintPrefab);
    else if (cell->hintState == 0)
        ApplyNormalTextSkin(cell->cellObject, btnSkinNormalPrefab);
}

void GameScene::Reset(const std::vector<CellIndex>& list) {
    for (const auto& ci : list) Reset(ci.row, ci.col);
}

// n cells need n - 1 segments, so the newest is n - 2: a third cell draws segment 1, between
// entries 1 and 2.
void GameScene::DrawLastSegment(const std::vector<CellIndex>& list) {
    const int n = static_cast<int>(list.size());
    if (n < 2) return;
    const int i = n - 2;
    // A pool shorter than the trace just stops drawing.
    if (static_cast<size_t>(i) >= lineRenderers.size() || !lineRenderers[static_cast<size_t>(i)]) return;
    LineRenderer* lr = lineRenderers[static_cast<size_t>(i)];
    lr->gameObject->SetActive(true);
    lr->SetPositionCount(2);
    Engine& e = Engine::Get();
    const CellIndex ends[2] = {list[static_cast<size_t>(i)], list[static_cast<size_t>(n - 1)]};
    for (int p = 0; p < 2; ++p) {
        BoardCell* cell = CellAt(ends[p].row, ends[p].col);
        if (!cell) return;
        RectTransform* rt = cell->cellObject->GetInChildren<RectTransform>();
        const Vec3 pos = rt ? rt->position() : Vec3{};
        // The cell's position is taken as screen pixels while the line is given world positions,
        // hence the conversion.
        const Vec3 w = e.camera().ScreenToWorldPoint({pos.x, pos.y, 0}, e.screen());
        lr->SetPosition(p, {w.x, w.y, 0});
    }
}

// Undoes both steps of DrawLastSegment, the points and the active flag. Null entries and indices
// outside the pool are ignored.
void GameScene::HideSegment(std::int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= lineRenderers.size() || !lineRenderers[static_cast<size_t>(i)]) return;
    LineRenderer* lr = lineRenderers[static_cast<size_t>(i)];
    lr->SetPositionCount(0);
    lr->gameObject->SetActive(false);
}

void GameScene::HideAllSegments() {
    for (size_t i = 0; i < lineRenderers.size(); ++i) HideSegment(static_cast<std::int32_t>(i));
}

// ---- completion ----

bool GameScene::IsTraceCorrect() const {
    // Judges the text on screen, not the route, so a trace that spells the answer another way
    // counts too: "level" can be traced from either end. Without txtSliding no playable answer
    // matches.
    const std::string shown = txtSliding ? txtSliding->text() : std::string();
    return ToLower(shown) == ToLower(answerWord);
}

void GameScene::HideBannerAd() { Common::HideBanner(); }

void GameScene::CompleteLevelAfter(float delay) {
    Engine::Get().StartTask(gameObject, delay, [this] {
        HideBannerAd();
        const std::int32_t level = Common::GetCurrLevel();
        const std::int32_t type = Common::GameTypeIndex();
        std::string text = sourceWord + " vs. " + answerWord;
        // level counts from 0. With 50 levels, 48 moves on to 49 and pays coins; 49 stays, pays
        // none and calls SetDoneAll.
        if (level < Common::maxLevels[static_cast<size_t>(type)] - 1) {
            Common::SetCurrLevel(level + 1);
            Common::SetInt(Common::KEY_TOTAL_COIN, Common::GetInt(Common::KEY_TOTAL_COIN) + Common::COIN_PER_LEVEL);
        } else {
            text += ". YOU'VE DONE ALL THE LEVELS FOR THIS PART.";
            Common::SetDoneAll();
        }
        if (GameFace::Inst && GameFace::Inst->canvasSuccess)
            if (Success* s = GameFace::Inst->canvasSuccess->Get<Success>())
                s->ShowCanvas(Common::gTypeNames[static_cast<size_t>(type)], text);
        const std::int32_t done = Common::GetInt(Common::KEY_COUNT_DONE) + 1;
        Common::SetInt(Common::KEY_COUNT_DONE, done);
        // Both branches above count, so every third completion, 3, 6, 9, is followed by ShowAds.
        if (done % 3 == 0) ShowInterstitialAfter(0.1f);
    });
}

void GameScene::ShowInterstitialAfter(float delay) {
    Engine::Get().StartTask(gameObject, delay, [] { Common::ShowAds(); });
}

// ---- hints and rewards ----

std::vector<CellIndex> GameScene::GetUnrevealedAnswerCells() const {
    // Needs a built board, since at() throws on an empty one; Hint asks only when levelPlayable_
    // is set.
    std::vector<CellIndex> out;
    for (const auto& ci : answerPath) {
        const auto& cell = board.at(static_cast<size_t>(ci.row)).at(static_cast<size_t>(ci.col));
        if (cell.hintState == 0) out.emplace_back(ci.row, ci.col);
    }
    return out;
}

// Takes the coins at once and reveals one random letter after a delay. The candidates are gathered
// before the charge, so a board with nothing to reveal costs nothing.
void GameScene::Hint() {
    if (GameFace::Inst && GameFace::Inst->canvasRequests) GameFace::Inst->canvasRequests->SetActive(false);
    Engine& e = Engine::Get();
    const std::vector<CellIndex> candidates = levelPlayable_ ? GetUnrevealedAnswerCells() : std::vector<CellIndex>{};
    if (candidates.empty()) {
        // Nothing left to reveal: keep the coins and give the HUD back.
        e.log().Info("hint: every letter is already revealed");
        touchAllowed = true;
        return;
    }
    Common::SetInt(Common::KEY_TOTAL_COIN, e.store().GetInt(Common::KEY_TOTAL_COIN) - Common::COIN_PER_HINT);
    e.log().Info("hint.");
    const int k = e.random().Range(0, static_cast<int>(candidates.size()));
    RevealLetterAfter(0.4f, candidates[static_cast<size_t>(k)]);
}

// Carries the index, not a pointer into board, over the delay and looks the cell up when the task
// runs. Touch comes back first, even if the lookup fails.
void GameScene::RevealLetterAfter(float delay, CellIndex cell) {
    Engine::Get().StartTask(gameObject, delay, [this, cell] {
        touchAllowed = true;
        BoardCell* c = CellAt(cell.row, cell.col);
        if (!c) return;
        c->hintState = 1;
        ApplyHintSkin(c->cellObject, btnSkinHintPrefab);
    });
}

void GameScene::RewardSuccess() {
    if (GameFace::Inst && GameFace::Inst->canvasRequests) GameFace::Inst->canvasRequests->SetActive(false);
    Common::SetInt(Common::KEY_TOTAL_COIN, Engine::Get().store().GetInt(Common::KEY_TOTAL_COIN) +
                                               Common::COIN_PER_REWARD);
    touchAllowed = true;
}

// ---- banner room ----

float GameScene::BannerRoom(float y, int screenWidth, int screenHeight, float dpi) {
    // Takes 45 pixels, scaled by the mean of the two screen ratios, off y, then converts to
    // 160-dpi units. At 750 by 1334, y = 250 and 320 dpi: (250 - 45) * 0.5 = 102.5.
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    float m = H / 1334.f;
    const float w = W / 750.f;
    m = m + w;
    m = m * -0.5f;
    m = m * 45.f;
    m = m + y;
    const float f = 160.f / dpi;
    return f * m;
}

void GameScene::CheckBannerSpaceAfter(float delay) {
    Engine::Get().StartTask(gameObject, delay, [this] {
        // The last cell of the 5 by 5 board; both indices have to follow kRows and kCols. A
        // missing cell or RectTransform leaves bannerFits as it was.
        BoardCell* cell = CellAt(4, 4);
        if (!cell) return;
        RectTransform* rt = cell->cellObject->GetInChildren<RectTransform>();
        if (!rt) return;
        const Screen& s = Engine::Get().screen();
        const float room = BannerRoom(rt->position().y, s.width, s.height, s.dpi);
        if (room >= 100.f) {  // NaN fails this test too
            bannerFits = true;
            Engine::Get().log().Info("Banner ok.");
            ShowBannerIfFits();
        }
    });
}

void GameScene::ShowBannerIfFits() {
    if (bannerFits) Common::ShowBanner();
}

}  // namespace pt
