// What each word of a level means in its pair, from a type's meanings file: one line per
// level, "source-answer<TAB>meaning of source<TAB>meaning of answer"; '#' lines are notes.
#pragma once

#include <string>
#include <unordered_map>

namespace pt {

struct PairMeanings {
    std::string source;
    std::string answer;
};

class Meanings {
public:
    // Lines that do not have the three fields are skipped: a level without a meaning
    // still plays.
    static Meanings Parse(const std::string& text);
    // The meanings of the level "source-answer", or null when the file has none.
    const PairMeanings* Find(const std::string& source, const std::string& answer) const;
    size_t size() const { return pairs_.size(); }

private:
    std::unordered_map<std::string, PairMeanings> pairs_;
};

}  // namespace pt
