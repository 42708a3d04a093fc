/*
 * Runs a script line by line against a live Engine, appending answers and errors as JSON lines.
 * RunLine splits a line, finds its command in a table, checks the argument count and calls the
 * handler, then ends the frame if that succeeded. Pointer commands find their target by name among
 * the live controllers, and Dump reads the same controllers to describe the screen. Time passes
 * only in whole frames, counted in frame_, while dumped times count from originFrame_, set by the
 * first scene load. The hooks tested before use, such as adsCommand and takeHeard, are optional.
 */
#include "platform/script/driver.h"

#include <algorithm>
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
#include "core/Pack.h"
#include "platform/options.h"
#include "platform/read_file.h"
#include "puzzle/PackPlay.h"
#include "screens/GameScene.h"
#include "screens/Notice.h"
#include "scenes/Scenes.h"
#include "screens/GameFace.h"
#include "screens/Settings.h"

namespace pt {

namespace {

bool ParseNumber(const std::string& s, double& out) { return ParseDecimal(s, out); }

void Cell(JsonWriter& j, CellIndex c) { j.BeginArray().Int(c.row).Int(c.col).EndArray(); }

void Cells(JsonWriter& j, const std::vector<CellIndex>& list) {
    j.BeginArray();
    for (const CellIndex& c : list) Cell(j, c);
    j.EndArray();
}

void Strings(JsonWriter& j, const std::vector<std::string>& list) {
    j.BeginArray();
    for (const std::string& s : list) j.String(s);
    j.EndArray();
}

// Collects Class.field names of the live controllers.
class Collector final : public FieldVisitor {
public:
    // Keeps the pointer, not a copy, so a collector serves one behaviour while its class name
    // lives. Null fields are dropped below, which lets readers of the lists use the pointers
    // unchecked.
    explicit Collector(const char* cls) : cls_(cls) {}
    void Object(const char* field, GameObject* obj) override {
        if (obj) objects.emplace_back(std::string(cls_) + "." + field, obj);
    }
    void TextField(const char* field, Text* text) override {
        if (text) texts.emplace_back(std::string(cls_) + "." + field, text);
    }
    // The type is written pt::TextField because the method TextField above hides it inside this
    // class.
    void InputField(const char* field, pt::TextField* box) override {
        if (box) fields.emplace_back(std::string(cls_) + "." + field, box);
    }
    std::vector<std::pair<std::string, GameObject*>> objects;
    std::vector<std::pair<std::string, Text*>> texts;
    std::vector<std::pair<std::string, pt::TextField*>> fields;

private:
    const char* cls_;
};

}  // namespace

// A # ends the line wherever it stands, even inside a word, and there is no quoting: "press
// btn_0_1#x" gives press and btn_0_1. A blank or comment-only line gives an empty list.
std::vector<std::string> ScriptWords(const std::string& line) {
    std::string s = line;
    if (size_t hash = s.find('#'); hash != std::string::npos) s.resize(hash);
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string holds an unspecified value, so it is cleared before the next
            // word is gathered.
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last word has no blank after it to push it out.
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Case is ignored, so A and a both give the letter 'a'. Single letters are tried before the named
// keys, and key is left alone when nothing matches.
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

// Line breaks inside the message are escaped by the writer, so an error always takes exactly one
// line of output.
std::string ScriptErrorLine(const std::string& error, long lineNo) {
    std::string out;
    JsonWriter(out).BeginObject().Key("error").String(error).Key("line").Int(lineNo).EndObject();
    out += '\n';
    return out;
}

// Row 2, column 3 gives btn_2_3. ParseCellName compares against this result, so the two must
// change together.
std::string CellName(CellIndex cell) { return "btn_" + std::to_string(cell.row) + "_" + std::to_string(cell.col); }

// For btn_0_3 the second underscore is found at 5, which leaves "0" as the row and "3" as the
// column. cell is written only once every test has passed.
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

// Either function may be empty: without clicks the dump reports 0, and without setClock only the
// engine is told the time.
ScriptDriver::ScriptDriver(Engine& engine, std::function<std::uint64_t()> clicks, std::function<void(double)> setClock)
    : e_(engine), clicks_(std::move(clicks)), setClock_(std::move(setClock)) {}

// Redraw is asked about after EndFrame, so changes made while the frame ends are drawn as well.
void ScriptDriver::EndCommand() {
    e_.EndFrame();
    if (e_.needsRedraw()) e_.Render();
}

void ScriptDriver::AdvanceFrames(long long frames) {
    for (long long i = 0; i < frames; ++i) {
        ++frame_;
        // Worked out from the frame count rather than added up, so rounding errors don't build up
        // over a long wait. The outside clock is set before Tick, so code reading it during the
        // tick sees the new time.
        const double now = static_cast<double>(frame_) / kFramesPerSecond;
        if (setClock_) setClock_(now);
        e_.Tick(now);
        if (e_.needsRedraw()) e_.Render();
    }
}

Vec2 ScriptDriver::CentreOf(GameObject* o) {
    RectTransform* rt = o->rect();
    // An object without a rectangle gives a default point rather than a failure.
    if (!rt) return {};
    const Vec3 p = rt->position();
    return {p.x, p.y};
}

// Takes btn_ROW_COL for a board cell or Class.field for a controller's button. obj is set only
// when the target exists and is active; otherwise error tells a missing target from a hidden one,
// and callers test obj.
ScriptDriver::TargetInfo ScriptDriver::FindTarget(const std::string& target) {
    TargetInfo info;
    GameObject* found = nullptr;
    if (target.rfind("btn_", 0) == 0 && target.find('.') == std::string::npos) {
        CellIndex cell;
        // With no game scene, or a name that is no cell, found stays null and the common message
        // below covers it.
        if (GameScene::Inst && ParseCellName(target, cell)) found = GameScene::Inst->CellObject(cell);
    } else if (size_t dot = target.find('.'); dot != std::string::npos) {
        const std::string cls = target.substr(0, dot);
        e_.ForEachBehaviour([&](Behaviour& b) {
            // The walk goes on after a match, so the first behaviour with the target wins by
            // ignoring the later ones.
            if (found || cls != b.ClassName()) return;
            Collector c(b.ClassName());
            b.Fields(c);
            // Objects without a Button are passed over, so a panel's name is reported as no target
            // even while the panel is on screen.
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

// Plays the word as a finger would: down on the first cell, a move to each next one, up on the
// last. It returns true when the gesture was made, whether or not the word solves the level.
bool ScriptDriver::Trace(const std::string& word, std::string& error) {
    GameScene* gs = GameScene::Inst;
    if (!gs || !gs->board()) {
        error = "no board in this scene";
        return false;
    }
    const Board& board = *gs->board();
    // Compared in upper case here, with shown doing the same for the board's letters, while
    // FirstChain below gets the word in lower case.
    const std::vector<std::string> want = SplitChars(ToUpper(word));
    if (want.empty()) {
        error = "trace needs a word";
        return false;
    }
    auto shown = [&](CellIndex c) { return ToUpper(board.Letter(c)); };
    std::vector<CellIndex> chain;
    // The answer path first, when it spells the word.
    const std::vector<CellIndex>& answer = board.answerPath();
    // Several chains may spell the same word. Taking the answer path when it fits keeps a script's
    // trace of the answer on the intended cells, and it skips the search.
    if (answer.size() == want.size()) {
        bool ok = true;
        for (size_t i = 0; i < want.size() && ok; ++i) ok = shown(answer[i]) == want[i];
        if (ok) chain = answer;
    }
    if (chain.empty()) {
        // Tells a search that was cut short from one that found nothing, so a script isn't told
        // that no chain exists when that is not known.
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
    // Starts at 1, as the press already covers the first cell; a one-letter word is pressed and
    // released in place.
    for (size_t i = 1; i < chain.size(); ++i) {
        p = CentreOf(gs->CellObject(chain[i]));
        e_.PointerMove(p.x, p.y);
    }
    e_.PointerUp(p.x, p.y);
    // Kept so that a later release happens where this trace ended.
    pointer_ = p;
    return true;
}

// The number is the exact count of arguments after the name, or -1 when the handler checks them
// itself. click, press and slide share a handler that tells them apart by the first word. Null for
// an unknown name.
const ScriptDriver::Command* ScriptDriver::FindCommand(const std::string& name) {
    static const Command kCommands[] = {
        {"seed", 1, &ScriptDriver::OnSeed},
        {"screen", 3, &ScriptDriver::OnScreen},
        {"set", 2, &ScriptDriver::OnSet},
        {"start", 0, &ScriptDriver::OnStart},
        {"load", 1, &ScriptDriver::OnLoad},
        {"click", 1, &ScriptDriver::OnPointer},
        {"press", -1, &ScriptDriver::OnPointer},
        {"slide", -1, &ScriptDriver::OnPointer},
        {"key", 1, &ScriptDriver::OnKey},
        {"release", 0, &ScriptDriver::OnRelease},
        {"trace", 1, &ScriptDriver::OnTrace},
        {"wait", 1, &ScriptDriver::OnWait},
        {"date", 1, &ScriptDriver::OnDate},
        {"ads", -1, &ScriptDriver::OnAds},
        {"progress", -1, &ScriptDriver::OnProgress},
        {"pack", 2, &ScriptDriver::OnPack},
        {"clipboard", -1, &ScriptDriver::OnClipboard},
        {"type", -1, &ScriptDriver::OnType},
        {"dump", 0, &ScriptDriver::OnDump},
    };
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Returns false after appending an error line for a command that failed; its frame is then not
// ended. A blank or comment line succeeds without ending a frame.
bool ScriptDriver::RunLine(const std::string& line, long lineNo, std::string& out) {
    const Words w = ScriptWords(line);
    if (w.empty()) return true;
    std::string error;
    // OnPack needs the script's line number for the extra error lines it writes itself.
    line_ = lineNo;
    const Command* cmd = FindCommand(w[0]);
    bool ok = false;
    if (!cmd) {
        // The word list includes the command's own name, hence the + 1: seed takes 1 argument and
        // so needs 2 words.
        error = "unknown command " + w[0];
    } else if (cmd->args >= 0 && w.size() != static_cast<size_t>(cmd->args) + 1) {
        error = w[0] + " takes " + std::to_string(cmd->args) + (cmd->args == 1 ? " argument" : " arguments");
    } else {
        ok = (this->*cmd->run)(w, out, error);
    }
    if (!ok) {
        out += ScriptErrorLine(error, lineNo);
        return false;
    }
    EndCommand();
    return true;
}

bool ScriptDriver::OnSeed(const Words& w, std::string&, std::string& error) {
    std::uint64_t s = 0;
    if (!ParseWhole(w[1], s)) {
        error = "seed needs a whole number";
        return false;
    }
    e_.random().Seed(s);
    return true;
}

bool ScriptDriver::OnScreen(const Words& w, std::string&, std::string& error) {
    int width = 0, height = 0;
    double dpi = 0;
    if (!ParseWhole(w[1], width) || !ParseWhole(w[2], height) || !ParseNumber(w[3], dpi) || width <= 0 || height <= 0 ||
        width > 16384 || height > 16384 || dpi < 0 || dpi > 10000) {
        error = "screen needs a width and height from 1 to 16384 and a density from 0 to 10000";
        return false;
    }
    // Held back until the next scene load, so a script gives the screen before start or load. A
    // density of 0 is accepted.
    e_.SetScreenAtNextLoad({width, height, static_cast<float>(dpi)});
    return true;
}

bool ScriptDriver::OnSet(const Words& w, std::string&, std::string& error) {
    std::int32_t v = 0;
    // The key is checked before the number, so a line wrong in both reports the key.
    if (!IsValidStoreKey(w[1])) {
        error = "bad key " + w[1];
        return false;
    }
    if (!ParseWhole(w[2], v)) {
        error = "set needs a 32-bit whole number";
        return false;
    }
    Progress::SetInt(w[1], v);
    // Saved at once, as the line promises, not at the frame's end.
    e_.store().Commit();
    return true;
}

bool ScriptDriver::OnStart(const Words&, std::string&, std::string&) {
    e_.LoadScene(kTitleSceneName);
    // Only the first load sets the origin, negative until then. Frames waited before it are left
    // out of the dumped time, and later loads don't restart that clock.
    if (originFrame_ < 0) originFrame_ = frame_;
    return true;
}

bool ScriptDriver::OnLoad(const Words& w, std::string&, std::string& error) {
    // Checked first, so a misspelt scene leaves both the current scene and the dump's clock as
    // they were.
    if (!e_.HasScene(w[1])) {
        error = "no scene named " + w[1];
        return false;
    }
    e_.LoadScene(w[1]);
    if (originFrame_ < 0) originFrame_ = frame_;
    return true;
}

bool ScriptDriver::OnPointer(const Words& w, std::string&, std::string& error) {
    // press or slide TARGET [DX DY]: off the target's centre by DX, DY reference pixels
    // (up is +); a click is always at the centre.
    if ((w[0] == "click" && w.size() != 2) || (w[0] != "click" && w.size() != 2 && w.size() != 4)) {
        error = w[0] + (w[0] == "click" ? " takes a target" : " takes a target, and may take an offset DX DY");
        return false;
    }
    double dx = 0, dy = 0;
    if (w.size() == 4 &&
        !(ParseNumber(w[2], dx) && ParseNumber(w[3], dy) && std::fabs(dx) <= 2000 && std::fabs(dy) <= 2000)) {
        error = "the offset is two numbers of reference pixels, each from -2000 to 2000";
        return false;
    }
    // Looked up only after the offset has passed, and pointer_ changes only when the target is
    // found, so a refused line leaves the pointer where it was.
    const TargetInfo t = FindTarget(w[1]);
    if (!t.obj) {
        error = t.error;
        return false;
    }
    pointer_ = CentreOf(t.obj);
    // The offset is scaled from reference to screen pixels: with a canvas scale of 0.5, a DX of 40
    // moves the pointer 20 pixels.
    pointer_.x += static_cast<float>(dx) * e_.canvasScale();
    pointer_.y += static_cast<float>(dy) * e_.canvasScale();
    if (w[0] == "slide") {
        e_.PointerMove(pointer_.x, pointer_.y);
        return true;
    }
    // A press leaves the pointer down until release, with slides in between; a click goes down and
    // up within one command.
    e_.PointerDown(pointer_.x, pointer_.y);
    if (w[0] == "click") e_.PointerUp(pointer_.x, pointer_.y);
    return true;
}

bool ScriptDriver::OnKey(const Words& w, std::string&, std::string& error) {
    KeyEvent key;
    if (!ParseKeyName(w[1], key)) {
        error = "key takes a letter a-z or Enter, Backspace, Escape, Space, Tab, ShiftTab, Up, Down, Left or Right";
        return false;
    }
    e_.KeyPress(key);
    return true;
}

bool ScriptDriver::OnRelease(const Words&, std::string&, std::string&) {
    // Lets go where the last press, slide, click or trace left the pointer, as the command takes
    // no target of its own.
    e_.PointerUp(pointer_.x, pointer_.y);
    return true;
}

bool ScriptDriver::OnTrace(const Words& w, std::string&, std::string& error) { return Trace(w[1], error); }

bool ScriptDriver::OnWait(const Words& w, std::string&, std::string& error) {
    double s = 0;
    if (!ParseNumber(w[1], s) || s < 0 || s > 86400) {
        error = "wait needs seconds from 0 to 86400";
        return false;
    }
    e_.EndFrame();
    // Rounded to the nearest whole frame, so a wait of less than half a frame passes no time.
    AdvanceFrames(std::llround(s * kFramesPerSecond));
    return true;
}

bool ScriptDriver::OnDate(const Words& w, std::string&, std::string& error) {
    const std::optional<LocalDate> d = daily::ParseDate(w[1]);
    if (!d) {
        error = "date needs YYYY-MM-DD from 2000 on";
        return false;
    }
    e_.SetToday(*d);
    return true;
}

bool ScriptDriver::OnAds(const Words& w, std::string&, std::string& error) {
    // The hook is empty unless the owner of the driver sets it. It also checks the command's
    // arguments, which the table leaves open.
    if (!adsCommand) {
        error = "the ads command needs --ads test";
        return false;
    }
    return adsCommand(w, error);
}

bool ScriptDriver::OnClipboard(const Words& w, std::string&, std::string&) {
    // Text another program put on the clipboard; the words rejoined with single blanks.
    std::string text;
    // With no words after the command the clipboard gets an empty text.
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    e_.platform().SetClipboardText(text);
    return true;
}

bool ScriptDriver::OnType(const Words& w, std::string&, std::string& error) {
    TextField* f = e_.focusedField();
    if (!f) {
        error = "no text box has the focus (click one first)";
        return false;
    }
    // The words rejoined with single blanks; \n is a line break and \\ a backslash.
    std::string text;
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    std::string typed;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end, is typed as it stands. Pairs
        // are read from the left, so \\n types a backslash and an n, not a line break.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            typed += text[++i] == 'n' ? '\n' : '\\';
            continue;
        }
        typed += text[i];
    }
    // The text goes in as one input, not a character at a time.
    e_.TextInput(typed);
    return true;
}

bool ScriptDriver::OnDump(const Words&, std::string& out, std::string&) {
    out += Dump();
    out += '\n';
    return true;
}

bool ScriptDriver::OnProgress(const Words& w, std::string& out, std::string& error) {
    // A null list means the owner gave no game types, and both export and import need them.
    if (!gameTypes) {
        error = "no game types to read progress for";
        return false;
    }
    if (w.size() == 2 && w[1] == "export") {
        JsonWriter(out).BeginObject().Key("progress").String(ExportProgressCode(e_.store(), *gameTypes)).EndObject();
        out += '\n';
        return true;
    }
    if (w.size() >= 3 && w[1] == "import") {
        // A code split by blanks reads as one, as the decoder drops blanks.
        std::string code;
        for (size_t i = 2; i < w.size(); ++i) code += w[i];
        const ProgressPaste paste = CheckProgressCode(code, e_.store(), *gameTypes);
        // A refused code returns before ApplyPaste is reached, so the player's progress is not
        // touched by it.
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

bool ScriptDriver::OnPack(const Words& w, std::string& out, std::string& error) {
    if (w[1] == "make") {
        std::string text, why;
        // The file is held to the cap for pack codes, and one past it is refused with the reader's
        // own reason.
        if (ReadBoundedFile(w[2], static_cast<long>(kPackCodeMax), text, why) != ReadStatus::Ok) {
            error = "cannot read pack file " + w[2] + ": " + why;
            return false;
        }
        const PackRead read = ReadPackText(text);
        if (!read.pack) {
            // One error line a refused line; the last is the command's own.
            for (size_t i = 0; i + 1 < read.problems.size(); ++i)
                out += ScriptErrorLine(
                    w[2] + ":" + std::to_string(read.problems[i].line) + ": " + read.problems[i].reason, line_);
            // With three problems the loop has written the first two, and the third travels in
            // error, so RunLine appends it last and only once. This counts on a refused text
            // having at least one problem.
            const PackProblem& last = read.problems.back();
            error = w[2] + ":" + std::to_string(last.line) + ": " + last.reason;
            return false;
        }
        // Warnings don't fail the command; they go to the engine's log, which Dump reads.
        for (const PackProblem& warn : read.warnings)
            e_.log().Warning(w[2] + ":" + std::to_string(warn.line) + ": " + warn.reason);
        JsonWriter(out).BeginObject().Key("pack").String(EncodePack(*read.pack)).EndObject();
        out += '\n';
        return true;
    }
    if (w[1] == "open") {
        PackDecoded d = DecodePack(w[2]);
        if (!d.pack) {
            error = "pack refused: " + d.error;
            return false;
        }
        // As following its link: the pack's first unsolved level opens.
        daily::SetPlaying(false);
        // The pack is opened before the scene is loaded, so the game scene comes up with it as the
        // pack being played. d.pack is moved from here and must not be read afterwards.
        PackPlay::Open(OpenPack{std::move(*d.pack), d.id, false}, PackCodeOf(w[2]));
        e_.LoadScene("GameScene");
        if (originFrame_ < 0) originFrame_ = frame_;
        return true;
    }
    error = "pack takes make FILE or open CODE";
    return false;
}

// Writes one JSON object on one line. Reading is not free of effects: log lines are taken as they
// are written, so a second dump right after may differ from the first.
std::string ScriptDriver::Dump() {
    std::string out;
    JsonWriter j(out);
    j.BeginObject().Key("scene").String(e_.currentScene());
    DumpTime(j);
    DumpStore(j);
    j.Key("log").BeginArray();
    for (const LogLine& l : e_.log().TakeNew()) j.String(std::string(1, LevelLetter(l.level)) + " " + l.text);
    j.EndArray();
    // Both are found during the walk over the controllers but written later, which keeps the order
    // of the keys fixed.
    std::string focus, adShowing;
    DumpControllers(j, focus, adShowing);
    DumpBoard(j);
    // Zero when the driver was given no click counter.
    j.Key("clicks").UInt(clicks_ ? clicks_() : 0);
    j.Key("focus");
    if (focus.empty())
        j.Null();
    else
        j.String(focus);
    DumpExtras(j, adShowing);
    j.EndObject();
    return out;
}

// The clock as the game sees it: seconds since start or the first load, whole ones
// written as integers.
void ScriptDriver::DumpTime(JsonWriter& j) const {
    // Before the first scene load the time is 0, however many frames have been waited.
    const long long frames = originFrame_ < 0 ? 0 : frame_ - originFrame_;
    j.Key("time");
    // Tested on the frame count, so no division can blur a whole second. Number would print two
    // seconds as 2.0, where Int gives 2.
    if (frames % kFramesPerSecond == 0)
        j.Int(frames / kFramesPerSecond);
    else
        j.Number(static_cast<double>(frames) / kFramesPerSecond);
}

void ScriptDriver::DumpStore(JsonWriter& j) {
    // The store's keys come sorted and unique.
    j.Key("store").BeginObject();
    for (const auto& [k, v] : e_.store().values()) j.Key(k).Int(v);
    j.EndObject();
}

// "texts" and "shown"; `focus` gets the focused button's name, if it has one, and
// `adShowing` the full-screen ad on screen.
void ScriptDriver::DumpControllers(JsonWriter& j, std::string& focus, std::string& adShowing) {
    // A name seen twice keeps its first place and takes the later text.
    std::vector<std::pair<std::string, const std::string*>> texts;
    std::vector<std::string> shown;
    // These pointers, like those in texts, refer to the controllers' own strings, so nothing may
    // change a controller between the walk and the writing below.
    std::vector<std::pair<std::string, const std::string*>> fields;
    GameObject* focused = e_.focused();
    e_.ForEachBehaviour([&](Behaviour& b) {
        Collector c(b.ClassName());
        b.Fields(c);
        for (const auto& [name, box] : c.fields) fields.emplace_back(name, &box->value());
        for (const auto& field : c.texts) {
            // A linear search in a vector rather than a map, as the names must come out in the
            // order they were first seen.
            auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first == field.first; });
            if (it != texts.end())
                it->second = &field.second->text();
            else
                texts.emplace_back(field.first, &field.second->text());
        }
        // The first behaviour that names the focused object wins. If none does, focus stays empty
        // and the dump says null.
        if (focused && focus.empty())
            for (auto& [name, obj] : c.objects)
                if (obj == focused) focus = name;
        // Panels are told by their field name: an active object whose name contains .canvas is
        // listed under its full Class.field name, in these two classes only.
        if (std::string(b.ClassName()) == "GameFace" || std::string(b.ClassName()) == "HomeScene")
            for (auto& [name, obj] : c.objects)
                if (name.find(".canvas") != std::string::npos && obj->activeInHierarchy()) shown.push_back(name);
        // The pack screen's card of a made pack counts as a panel.
        if (std::string(b.ClassName()) == "PackMaker")
            for (auto& [name, obj] : c.objects)
                if (name == "PackMaker.canvasLink" && obj->activeInHierarchy()) shown.push_back(name);
    });
    // The banner and the full-screen ad belong to no controller, so they are asked of the ad
    // network and listed after the panels.
    if (ads::Network().BannerOnScreen()) shown.emplace_back("banner");
    adShowing = ads::Network().AdShowing();
    if (!adShowing.empty()) shown.emplace_back("ad");
    j.Key("texts").BeginObject();
    for (const auto& [name, text] : texts) j.Key(name).String(*text);
    j.EndObject();
    j.Key("shown");
    Strings(j, shown);
    // The text boxes' values, and the QR code on screen (its modules a side).
    if (!fields.empty()) {
        j.Key("fields").BeginObject();
        for (const auto& [name, value] : fields) j.Key(name).String(*value);
        j.EndObject();
    }
    // At most one code is taken from each active root: the first image found under it, and only if
    // it has modules and is itself active.
    for (const auto& root : e_.roots())
        if (root->activeInHierarchy())
            if (const ModuleImage* m = root->GetInChildren<ModuleImage>();
                m && m->size() > 0 && m->gameObject->activeInHierarchy())
                j.Key("qr").Int(m->size());
}

// Outside the game scene none of these keys is written. In the scene but without a board, board
// and hinted are left out while answerPath and trace are empty arrays.
void ScriptDriver::DumpBoard(JsonWriter& j) {
    GameScene* gs = GameScene::Inst;
    if (!gs) return;
    j.Key("touchAllowed").Bool(gs->TouchAllowed());
    const std::optional<Board>& board = gs->board();
    if (board) {
        j.Key("board").BeginArray();
        for (int r = 0; r < Board::kRows; ++r) {
            std::string row;
            for (int c = 0; c < Board::kCols; ++c) row += ToUpper(board->Letter({r, c}));
            j.String(row);
        }
        j.EndArray();
        j.Key("hinted");
        Cells(j, board->RevealedCells());
    }
    j.Key("answerPath");
    Cells(j, board ? board->answerPath() : std::vector<CellIndex>{});
    j.Key("trace");
    Cells(j, board ? board->trace() : std::vector<CellIndex>{});
    // Written only once the level is solved, so the key's presence alone tells a script so.
    if (board && board->solved()) j.Key("solvedBy").String(board->solvedBy());
    // Absent unless a pack is being played. Levels are counted from 0 inside and from 1 in the
    // dump, so the first of 5 reads as level 1, count 5.
    if (const OpenPack* p = PackPlay::Playing())
        j.Key("pack")
            .BeginObject()
            .Key("title")
            .String(p->pack.title)
            .Key("level")
            .Int(PackPlay::CurrentLevel(*p) + 1)
            .Key("count")
            .Int(static_cast<int>(p->pack.levels.size()))
            .EndObject();
    j.Key("segments").Int(gs->SegmentsShown());
    j.Key("cursor");
    // No cursor is written as null rather than left out, so the key is there whenever the game
    // scene is.
    if (gs->cursor())
        Cell(j, *gs->cursor());
    else
        j.Null();
}

// What follows "focus": the ad on screen, and what is there only once it has something.
void ScriptDriver::DumpExtras(JsonWriter& j, const std::string& adShowing) {
    j.Key("adShowing");
    if (adShowing.empty())
        j.Null();
    else
        j.String(adShowing);
    // Key returns the writer, so the list is written straight after its name. With no hook or no
    // links the key is left out.
    if (openedUrls)
        if (const auto urls = openedUrls(); !urls.empty()) Strings(j.Key("opened"), urls);
    if (clipboardText)
        if (const auto text = clipboardText()) j.Key("clipboard").String(*text);
    // A root marked destroyed can still be in the list, so it is skipped, or a dismissed notice
    // would be reported as showing.
    for (const auto& root : e_.roots())
        if (root->name == kPlayerNoticeName && !root->destroyed)
            if (const Text* t = root->GetInChildren<Text>()) j.Key("notice").String(t->text());
    // Motions on screen, in the dump's clock, to the millisecond.
    if (const auto motions = Tween::RunningNow(); !motions.empty()) {
        // Motions start in engine time, so the origin is taken off to match the dump's time: with
        // a first load at 2 seconds, a start at 3.25 is written as 1.25.
        const double origin = originFrame_ < 0 ? 0 : static_cast<double>(originFrame_) / kFramesPerSecond;
        // Rounds to whole thousandths, which hides the noise of the subtraction: 0.0166667 becomes
        // 0.017.
        auto ms = [](double s) { return static_cast<double>(std::llround(s * 1000)) / 1000; };
        j.Key("motions").BeginArray();
        for (const Tween::Running& m : motions)
            j.BeginObject()
                .Key("name")
                .String(m.name)
                .Key("start")
                .Number(ms(m.start - origin))
                .Key("length")
                .Number(ms(m.length))
                .EndObject();
        j.EndArray();
    }
    if (takeHeard) {
        // Called once and held, so said, buzzes and noCues all come from the same reading.
        const Heard h = takeHeard();
        if (!h.said.empty()) Strings(j.Key("said"), h.said);
        if (!h.buzzes.empty()) {
            j.Key("buzzes").BeginArray();
            for (int b : h.buzzes) j.Int(b);
            j.EndArray();
        }
        if (h.noCues > 0) j.Key("noCues").UInt(h.noCues);
    }
    // Runs last, while the object is still open, so the keys it adds stand beside the others
    // before Dump closes it.
    if (extendDump) extendDump(j);
}

}  // namespace pt
