#include "platform/script/driver.h"

#include <array>
#include <functional>
#include <optional>
#include <cmath>
#include <cstdlib>

#include "ads/sdk.h"
#include "core/Daily.h"
#include "core/Progress.h"
#include "core/ProgressTransfer.h"
#include "engine/tween.h"
#include "engine/text_util.h"
#include "platform/options.h"
#include "screens/GameScene.h"
#include "scenes/Scenes.h"
#include "screens/GameFace.h"
#include "screens/Settings.h"

namespace pt {

using json = nlohmann::ordered_json;

namespace {

bool ParseNumber(const std::string& s, double& out) { return ParseDecimal(s, out); }

std::string Dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

json Cells(const std::vector<CellIndex>& list) {
    json a = json::array();
    for (auto& c : list) a.push_back({c.row, c.col});
    return a;
}

// Collects Class.field names of the live controllers.
class Collector final : public FieldVisitor {
public:
    explicit Collector(const char* cls) : cls_(cls) {}
    void Object(const char* field, GameObject* obj) override {
        if (obj) objects.emplace_back(std::string(cls_) + "." + field, obj);
    }
    void TextField(const char* field, Text* text) override {
        if (text) texts.emplace_back(std::string(cls_) + "." + field, text);
    }
    std::vector<std::pair<std::string, GameObject*>> objects;
    std::vector<std::pair<std::string, Text*>> texts;

private:
    const char* cls_;
};

}  // namespace

std::vector<std::string> ScriptWords(const std::string& line) {
    std::string s = line;
    if (size_t hash = s.find('#'); hash != std::string::npos) s.resize(hash);
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

bool ParseKeyName(const std::string& name, KeyEvent& key) {
    const std::string n = ToLower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        key = {Key::Letter, n[0]};
        return true;
    }
    static const std::pair<const char*, Key> kNames[] = {
        {"enter", Key::Enter}, {"backspace", Key::Backspace}, {"escape", Key::Escape}, {"space", Key::Space},
        {"tab", Key::Tab},     {"shifttab", Key::ShiftTab},   {"up", Key::Up},         {"down", Key::Down},
        {"left", Key::Left},   {"right", Key::Right}};
    for (const auto& [word, k] : kNames)
        if (n == word) {
            key = {k, 0};
            return true;
        }
    return false;
}

std::string CellName(CellIndex cell) { return "btn_" + std::to_string(cell.row) + "_" + std::to_string(cell.col); }

bool ParseCellName(const std::string& name, CellIndex& cell) {
    if (name.rfind("btn_", 0) != 0) return false;
    const size_t sep = name.find('_', 4);
    if (sep == std::string::npos) return false;
    CellIndex c;
    if (!ParseWhole(name.substr(4, sep - 4), c.row) || !ParseWhole(name.substr(sep + 1), c.col) || !Board::OnBoard(c))
        return false;
    // One spelling per cell, as the objects are named.
    if (CellName(c) != name) return false;
    cell = c;
    return true;
}

ScriptDriver::ScriptDriver(Engine& engine, std::function<std::uint64_t()> clicks, std::function<void(double)> setClock)
    : e_(engine), clicks_(std::move(clicks)), setClock_(std::move(setClock)) {}

void ScriptDriver::EndCommand() {
    e_.EndFrame();
    if (e_.needsRedraw()) e_.Render();
}

void ScriptDriver::AdvanceFrames(long long frames) {
    for (long long i = 0; i < frames; ++i) {
        ++frame_;
        const double now = static_cast<double>(frame_) / kFramesPerSecond;
        if (setClock_) setClock_(now);
        e_.Tick(now);
        if (e_.needsRedraw()) e_.Render();
    }
}

Vec2 ScriptDriver::CentreOf(GameObject* o) {
    RectTransform* rt = o->rect();
    if (!rt) return {};
    const Vec3 p = rt->position();
    return {p.x, p.y};
}

ScriptDriver::TargetInfo ScriptDriver::FindTarget(const std::string& target) {
    TargetInfo info;
    GameObject* found = nullptr;
    if (target.rfind("btn_", 0) == 0 && target.find('.') == std::string::npos) {
        CellIndex cell;
        if (GameScene::Inst && ParseCellName(target, cell)) found = GameScene::Inst->CellObject(cell);
    } else if (size_t dot = target.find('.'); dot != std::string::npos) {
        const std::string cls = target.substr(0, dot);
        e_.ForEachBehaviour([&](Behaviour& b) {
            if (found || cls != b.ClassName()) return;
            Collector c(b.ClassName());
            b.Fields(c);
            for (auto& [name, obj] : c.objects)
                if (name == target && obj->Get<Button>()) found = obj;
        });
    }
    if (!found) {
        info.error = "no target " + target + " in this scene";
        return info;
    }
    if (!found->activeInHierarchy()) {
        info.error = "target " + target + " is not visible";
        return info;
    }
    info.obj = found;
    return info;
}

bool ScriptDriver::Trace(const std::string& word, std::string& error) {
    GameScene* gs = GameScene::Inst;
    if (!gs || !gs->board()) {
        error = "no board in this scene";
        return false;
    }
    const Board& board = *gs->board();
    const std::vector<std::string> want = SplitChars(ToUpper(word));
    if (want.empty()) {
        error = "trace needs a word";
        return false;
    }
    auto shown = [&](CellIndex c) { return ToUpper(board.Letter(c)); };
    std::vector<CellIndex> chain;
    // The answer path first, when it spells the word.
    const std::vector<CellIndex>& answer = board.answerPath();
    if (answer.size() == want.size()) {
        bool ok = true;
        for (size_t i = 0; i < want.size() && ok; ++i) ok = shown(answer[i]) == want[i];
        if (ok) chain = answer;
    }
    if (chain.empty()) {
        bool gaveUp = false;
        chain = board.FirstChain(SplitChars(ToLower(word)), &gaveUp);
        if (gaveUp) {
            error = "too many chains to search for " + word + "; use press and slide";
            return false;
        }
    }
    if (chain.empty()) {
        error = "no chain of adjacent cells spells " + word;
        return false;
    }
    Vec2 p = CentreOf(gs->CellObject(chain[0]));
    e_.PointerDown(p.x, p.y);
    for (size_t i = 1; i < chain.size(); ++i) {
        p = CentreOf(gs->CellObject(chain[i]));
        e_.PointerMove(p.x, p.y);
    }
    e_.PointerUp(p.x, p.y);
    pointer_ = p;
    return true;
}

bool ScriptDriver::RunLine(const std::string& line, long lineNo, std::string& out) {
    const std::vector<std::string> w = ScriptWords(line);
    if (w.empty()) return true;
    std::string error;
    const std::string& cmd = w[0];
    auto args = [&](size_t n) {
        if (w.size() == n + 1) return true;
        error = cmd + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    bool ok = true;
    if (cmd == "seed") {
        std::uint64_t s = 0;
        if ((ok = args(1)) && !(ok = ParseWhole(w[1], s))) error = "seed needs a whole number";
        if (ok) e_.random().Seed(s);
    } else if (cmd == "screen") {
        int W = 0, H = 0;
        double dpi = 0;
        if ((ok = args(3))) {
            ok = ParseWhole(w[1], W) && ParseWhole(w[2], H) && ParseNumber(w[3], dpi) && W > 0 && H > 0 && W <= 16384 &&
                 H <= 16384 && dpi >= 0 && dpi <= 10000;
            if (!ok) error = "screen needs a width and height from 1 to 16384 and a density from 0 to 10000";
        }
        if (ok) e_.SetScreenAtNextLoad({W, H, static_cast<float>(dpi)});
    } else if (cmd == "set") {
        std::int32_t v = 0;
        if ((ok = args(2))) {
            if (!IsValidStoreKey(w[1])) {
                ok = false;
                error = "bad key " + w[1];
            } else if (!ParseWhole(w[2], v)) {
                ok = false;
                error = "set needs a 32-bit whole number";
            }
        }
        if (ok) {
            Progress::SetInt(w[1], v);
            // Saved at once, as the line promises, not at the frame's end.
            e_.store().Commit();
        }
    } else if (cmd == "start") {
        if ((ok = args(0))) e_.LoadScene(kTitleSceneName);
        if (ok && originFrame_ < 0) originFrame_ = frame_;
    } else if (cmd == "load") {
        if ((ok = args(1)) && !(ok = e_.HasScene(w[1]))) error = "no scene named " + w[1];
        if (ok) e_.LoadScene(w[1]);
        if (ok && originFrame_ < 0) originFrame_ = frame_;
    } else if (cmd == "click" || cmd == "press" || cmd == "slide") {
        if ((ok = args(1))) {
            TargetInfo t = FindTarget(w[1]);
            if (!t.obj) {
                ok = false;
                error = t.error;
            } else {
                pointer_ = CentreOf(t.obj);
                if (cmd == "click") {
                    e_.PointerDown(pointer_.x, pointer_.y);
                    e_.PointerUp(pointer_.x, pointer_.y);
                } else if (cmd == "press") {
                    e_.PointerDown(pointer_.x, pointer_.y);
                } else {
                    e_.PointerMove(pointer_.x, pointer_.y);
                }
            }
        }
    } else if (cmd == "key") {
        KeyEvent key;
        if ((ok = args(1)) && !(ok = ParseKeyName(w[1], key)))
            error = "key takes a letter a-z or Enter, Backspace, Escape, Space, Tab, ShiftTab, Up, Down, Left or Right";
        if (ok) e_.KeyPress(key);
    } else if (cmd == "release") {
        if ((ok = args(0))) e_.PointerUp(pointer_.x, pointer_.y);
    } else if (cmd == "trace") {
        if ((ok = args(1))) ok = Trace(w[1], error);
    } else if (cmd == "wait") {
        double s = 0;
        if ((ok = args(1)) && !(ok = ParseNumber(w[1], s) && s >= 0 && s <= 86400))
            error = "wait needs seconds from 0 to 86400";
        if (ok) {
            e_.EndFrame();
            AdvanceFrames(std::llround(s * kFramesPerSecond));
        }
    } else if (cmd == "date") {
        std::optional<LocalDate> d;
        if ((ok = args(1)) && !(ok = (d = daily::ParseDate(w[1])).has_value()))
            error = "date needs YYYY-MM-DD from 2000 on";
        if (ok) e_.SetToday(*d);
    } else if (cmd == "ads") {
        if (adsCommand) {
            ok = adsCommand(w, error);
        } else {
            ok = false;
            error = "the ads command needs --ads test";
        }
    } else if (cmd == "progress") {
        ok = ProgressCommand(w, out, error);
    } else if (cmd == "clipboard") {
        // Text another program put on the clipboard; the words rejoined with single blanks.
        std::string text;
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        e_.platform().SetClipboardText(text);
    } else if (cmd == "dump") {
        if ((ok = args(0))) {
            out += Dump();
            out += '\n';
        }
    } else {
        ok = false;
        error = "unknown command " + cmd;
    }
    if (!ok) {
        out += Dumped(json{{"error", error}, {"line", lineNo}});
        out += '\n';
        return false;
    }
    EndCommand();
    return true;
}

bool ScriptDriver::ProgressCommand(const std::vector<std::string>& w, std::string& out, std::string& error) {
    if (!gameTypes) {
        error = "no game types to read progress for";
        return false;
    }
    if (w.size() == 2 && w[1] == "export") {
        out += Dumped(json{{"progress", ExportProgressCode(e_.store(), *gameTypes)}});
        out += '\n';
        return true;
    }
    if (w.size() >= 3 && w[1] == "import") {
        // A code split by blanks reads as one, as the decoder drops blanks.
        std::string code;
        for (size_t i = 2; i < w.size(); ++i) code += w[i];
        const ProgressPaste paste = CheckProgressCode(code, e_.store(), *gameTypes);
        if (!paste.decoded.ok()) {
            error = "progress code refused: " + paste.decoded.message;
            return false;
        }
        Settings::ApplyPaste(paste, gameTypes->size());
        return true;
    }
    error = "progress takes export, or import and a code";
    return false;
}

std::string ScriptDriver::Dump() {
    json j;
    j["scene"] = e_.currentScene();
    // The clock as the game sees it: seconds since start or the first load.
    const long long frames = originFrame_ < 0 ? 0 : frame_ - originFrame_;
    const double t = static_cast<double>(frames) / kFramesPerSecond;
    if (frames % kFramesPerSecond == 0)
        j["time"] = frames / kFramesPerSecond;
    else
        j["time"] = t;
    // Keys come sorted and unique: appended as they are, not looked up one by one (an
    // ordered object's lookup is linear, which made a dump quadratic in the keys).
    json store = json::object();
    auto& entries = store.get_ref<json::object_t&>();
    entries.reserve(e_.store().values().size());
    for (auto& [k, v] : e_.store().values()) entries.emplace_back(k, v);
    j["store"] = std::move(store);
    json log = json::array();
    for (auto& l : e_.log().TakeNew()) log.push_back(std::string(1, LevelLetter(l.level)) + " " + l.text);
    j["log"] = log;

    json texts = json::object();
    json shown = json::array();
    json focus = nullptr;
    GameObject* focused = e_.focused();
    e_.ForEachBehaviour([&](Behaviour& b) {
        Collector c(b.ClassName());
        b.Fields(c);
        for (auto& [name, text] : c.texts) texts[name] = text->text();
        if (focused && focus.is_null())
            for (auto& [name, obj] : c.objects)
                if (obj == focused) focus = name;
        if (std::string(b.ClassName()) == "GameFace" || std::string(b.ClassName()) == "HomeScene")
            for (auto& [name, obj] : c.objects)
                if (name.find(".canvas") != std::string::npos && obj->activeInHierarchy()) shown.push_back(name);
    });
    if (ads::Network().BannerOnScreen()) shown.push_back("banner");
    const std::string adShowing = ads::Network().AdShowing();
    if (!adShowing.empty()) shown.push_back("ad");
    j["texts"] = texts;
    j["shown"] = shown;

    if (GameScene* gs = GameScene::Inst) {
        j["touchAllowed"] = gs->TouchAllowed();
        const std::optional<Board>& board = gs->board();
        if (board) {
            json rows = json::array();
            for (int r = 0; r < Board::kRows; ++r) {
                std::string row;
                for (int c = 0; c < Board::kCols; ++c) row += ToUpper(board->Letter({r, c}));
                rows.push_back(row);
            }
            j["board"] = rows;
            j["hinted"] = Cells(board->RevealedCells());
        }
        j["answerPath"] = Cells(board ? board->answerPath() : std::vector<CellIndex>{});
        j["trace"] = Cells(board ? board->trace() : std::vector<CellIndex>{});
        if (board && board->solved()) j["solvedBy"] = board->solvedBy();
        j["segments"] = gs->SegmentsShown();
        j["cursor"] = gs->cursor() ? json{gs->cursor()->row, gs->cursor()->col} : json(nullptr);
    }
    j["clicks"] = clicks_ ? clicks_() : 0;
    j["focus"] = focus;
    j["adShowing"] = adShowing.empty() ? json(nullptr) : json(adShowing);
    if (openedUrls)
        if (auto urls = openedUrls(); !urls.empty()) j["opened"] = urls;
    if (clipboardText)
        if (auto text = clipboardText()) j["clipboard"] = *text;
    // Motions on screen, in the dump's clock, to the millisecond.
    if (const auto motions = Tween::RunningNow(); !motions.empty()) {
        const double origin = originFrame_ < 0 ? 0 : static_cast<double>(originFrame_) / kFramesPerSecond;
        auto ms = [](double s) { return static_cast<double>(std::llround(s * 1000)) / 1000; };
        json list = json::array();
        for (const Tween::Running& m : motions)
            list.push_back({{"name", m.name}, {"start", ms(m.start - origin)}, {"length", ms(m.length)}});
        j["motions"] = list;
    }
    if (takeHeard) {
        const Heard h = takeHeard();
        if (!h.said.empty()) j["said"] = h.said;
        if (!h.buzzes.empty()) j["buzzes"] = h.buzzes;
        if (h.noCues > 0) j["noCues"] = h.noCues;
    }
    if (extendDump) extendDump(j);
    return Dumped(j);
}

}  // namespace pt
