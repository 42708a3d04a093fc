#include "core/Meanings.h"

#include "engine/text_util.h"

namespace pt {

Meanings Meanings::Parse(const std::string& text) {
    Meanings m;
    for (std::string line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 3 || f[0].empty() || f[1].empty() || f[2].empty()) continue;
        m.pairs_.emplace(f[0], PairMeanings{f[1], f[2]});
    }
    return m;
}

const PairMeanings* Meanings::Find(const std::string& source, const std::string& answer) const {
    const auto it = pairs_.find(source + "-" + answer);
    return it == pairs_.end() ? nullptr : &it->second;
}

}  // namespace pt
