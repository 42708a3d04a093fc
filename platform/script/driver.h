// The scripted driver: runs script lines against the game and prints what they show.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "core/GameTypes.h"
#include "engine/engine.h"
#include "platform/json.h"
#include "puzzle/Board.h"

namespace pt {

// A script line's words: blanks split them and '#' starts a comment.
std::vector<std::string> ScriptWords(const std::string& line);

// The board cell a target names: exactly "btn_R_C" for a cell on the board (R and C
// written plainly, no sign or leading zero). False for anything else.
bool ParseCellName(const std::string& name, CellIndex& cell);
// A cell's target name.
std::string CellName(CellIndex cell);
// The line a refused script line prints: {"error": ..., "line": N} and a line feed.
std::string ScriptErrorLine(const std::string& error, long lineNo);
// A `key` line's name: a letter a-z or Enter, Backspace, Escape, Space, Tab, ShiftTab, Up,
// Down, Left, Right (case ignored).
bool ParseKeyName(const std::string& name, KeyEvent& key);

class ScriptDriver {
public:
    // `clicks` reports the click sounds played so far.
    ScriptDriver(Engine& engine, std::function<std::uint64_t()> clicks, std::function<void(double)> setClock);

    // Runs one line. Output (a dump or an error line) is appended to `out`, each with a
    // final line feed. Returns false when the line was refused.
    bool RunLine(const std::string& line, long lineNo, std::string& out);

    std::string Dump();
    // Advances the clock by whole frames of 1/60 s.
    void AdvanceFrames(long long frames);
    // Hook for the ad networks' script lines; returns false with a reason when refused.
    std::function<bool(const std::vector<std::string>& words, std::string& error)> adsCommand;
    // Extra keys at the end of a dump (the test ad networks add adUnit).
    std::function<void(JsonWriter&)> extendDump;
    // Store links opened so far (dump shows them as "opened" once there are any).
    std::function<std::vector<std::string>()> openedUrls;
    // The in-memory clipboard (dump shows it as "clipboard" once something is on it).
    std::function<std::optional<std::string>()> clipboardText;
    // The game types a progress code carries.
    const GameTypeTable* gameTypes = nullptr;
    // What the headless front-end heard since the last dump: texts for screen readers
    // ("said"), buzzes ("buzzes", in milliseconds) and "no" cues so far ("noCues"); each
    // shown only once there is something.
    struct Heard {
        std::vector<std::string> said;
        std::vector<int> buzzes;
        unsigned long long noCues = 0;
    };
    std::function<Heard()> takeHeard;

    static constexpr int kFramesPerSecond = 60;

private:
    using Words = std::vector<std::string>;
    // A command's row: its name, how many words follow it (-1: any number, the handler
    // checks them) and what runs it.
    using Handler = bool (ScriptDriver::*)(const Words& w, std::string& out, std::string& error);
    struct Command {
        const char* name;
        int args;
        Handler run;
    };
    static const Command* FindCommand(const std::string& name);

    bool OnSeed(const Words& w, std::string& out, std::string& error);
    bool OnScreen(const Words& w, std::string& out, std::string& error);
    bool OnSet(const Words& w, std::string& out, std::string& error);
    bool OnType(const Words& w, std::string& out, std::string& error);
    bool OnStart(const Words& w, std::string& out, std::string& error);
    bool OnLoad(const Words& w, std::string& out, std::string& error);
    bool OnPointer(const Words& w, std::string& out, std::string& error);  // click, press, slide
    bool OnKey(const Words& w, std::string& out, std::string& error);
    bool OnRelease(const Words& w, std::string& out, std::string& error);
    bool OnTrace(const Words& w, std::string& out, std::string& error);
    bool OnWait(const Words& w, std::string& out, std::string& error);
    bool OnDate(const Words& w, std::string& out, std::string& error);
    bool OnAds(const Words& w, std::string& out, std::string& error);
    bool OnProgress(const Words& w, std::string& out, std::string& error);
    bool OnPack(const Words& w, std::string& out, std::string& error);
    bool OnClipboard(const Words& w, std::string& out, std::string& error);
    bool OnDump(const Words& w, std::string& out, std::string& error);

    struct TargetInfo {
        GameObject* obj = nullptr;
        std::string error;
    };
    TargetInfo FindTarget(const std::string& target);
    bool Trace(const std::string& word, std::string& error);
    void EndCommand();
    Vec2 CentreOf(GameObject* o);
    // Parts of a dump, in its order.
    void DumpTime(JsonWriter& j) const;
    void DumpStore(JsonWriter& j);
    void DumpControllers(JsonWriter& j, std::string& focus, std::string& adShowing);
    void DumpBoard(JsonWriter& j);
    void DumpExtras(JsonWriter& j, const std::string& adShowing);

    Engine& e_;
    std::function<std::uint64_t()> clicks_;
    std::function<void(double)> setClock_;
    long long frame_ = 0;
    long line_ = 0;  // the script line running, for a command that reports several errors
    long long originFrame_ = -1;  // frame of the first start or load
    Vec2 pointer_{};
};

}  // namespace pt
