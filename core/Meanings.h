// What each word of a level means in its pair, from a type's meanings file: one line per
// level, "source-answer<TAB>meaning of source<TAB>meaning of answer"; '#' lines are notes.
#pragma once

#include <optional>
#include <string>

namespace pt {

struct PairMeanings {
    std::string source;
    std::string answer;
};

class Meanings {
public:
    Meanings() = delete;
    // The meanings of the level "source-answer", straight from the file's text (the panel
    // needs one pair once per level). Lines without the three fields are skipped, and a
    // level without a meaning still plays.
    // A meaning longer than kMaxChars is refused (the panel shows a few short lines):
    // `error` then says which line and why.
    static std::optional<PairMeanings> Lookup(const std::string& text, const std::string& source,
                                              const std::string& answer, std::string* error = nullptr);
    static constexpr size_t kMaxChars = 200;
};

}  // namespace pt
