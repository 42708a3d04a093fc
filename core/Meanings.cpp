#include "core/Meanings.h"

#include "engine/text_util.h"

namespace pt {

std::optional<PairMeanings> Meanings::Lookup(const std::string& text, const std::string& source,
                                             const std::string& answer) {
    const std::string key = source + "-" + answer + "\t";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0) {
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> f = Split(line, '\t');
            // The pair's line, whole: both meanings there.
            if (f.size() == 3 && !f[1].empty() && !f[2].empty()) return PairMeanings{f[1], f[2]};
        }
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace pt
