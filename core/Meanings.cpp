/*
 * Finds one pair's meanings by scanning the file's text line by line, without building a table.
 * The first complete line for the pair decides, whether it is returned or refused for its length.
 */
#include "core/Meanings.h"

#include <algorithm>

#include "engine/text_util.h"

namespace pt {

std::optional<PairMeanings> Meanings::Lookup(const std::string& text, const std::string& source,
                                             const std::string& answer, std::string* error) {
    // The closing tab makes the match exact: "hot-cold" does not match a line for "hot-colder".
    const std::string key = source + "-" + answer + "\t";
    long lineNo = 1;
    for (size_t at = 0; at < text.size(); ++lineNo) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0) {
            std::string line = text.substr(at, end - at);
            // Otherwise a Windows line end would count as part of the answer's meaning.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> f = Split(line, '\t');
            // The pair's line, whole: both meanings there.
            if (f.size() == 3 && !f[1].empty() && !f[2].empty()) {
                const size_t longest = std::max(CharCount(f[1]), CharCount(f[2]));
                if (longest <= kMaxChars) return PairMeanings{f[1], f[2]};
                if (error)
                    *error = "line " + std::to_string(lineNo) + ": a meaning of " + std::to_string(longest) +
                             " characters; at most " + std::to_string(kMaxChars);
                return std::nullopt;
            }
        }
        // Also reached by a matching line with a missing field, so a complete line further down
        // can still be found.
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace pt
