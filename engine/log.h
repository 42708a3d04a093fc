// The game's debug log: info, warning and error lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/callback.h"

namespace pt {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void Info(const std::string& t) { Write(LogLevel::Info, t); }
    void Warning(const std::string& t) { Write(LogLevel::Warning, t); }
    void Error(const std::string& t) { Write(LogLevel::Error, t); }
    void Write(LogLevel level, const std::string& t);

    // Lines since the last call (the driver's dump reads them).
    std::vector<LogLine> TakeNew();
    // Front-ends may mirror lines elsewhere (a terminal).
    Callback<void(const LogLine&)> sink;
    // Keeps a long scripted run from growing without bound between dumps.
    static constexpr size_t kMaxPending = 100000;

private:
    std::vector<LogLine> pending_;
    size_t dropped_ = 0;
};

char LevelLetter(LogLevel l);

}  // namespace pt
