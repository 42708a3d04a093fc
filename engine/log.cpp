/*
 * Log::Write hands each line to the sink, if set, and queues it up to kMaxPending; past that it
 * only counts, and TakeNew empties the queue and reports the count as a last warning.
 */
#include "engine/log.h"

namespace pt {

void Log::Write(LogLevel level, const std::string& t) {
    LogLine line{level, t};
    if (sink) sink(line);
    if (pending_.size() < kMaxPending)
        pending_.push_back(std::move(line));
    else
        ++dropped_;
}

std::vector<LogLine> Log::TakeNew() {
    std::vector<LogLine> out;
    out.swap(pending_);
    if (dropped_ > 0) {
        out.push_back({LogLevel::Warning, std::to_string(dropped_) + " log lines dropped"});
        dropped_ = 0;
    }
    return out;
}

char LevelLetter(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

}  // namespace pt
