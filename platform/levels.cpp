#include "platform/levels.h"

#include <string>
#include <string_view>

#include "levels_embedded.h"
#include "platform/read_file.h"

namespace pt {

namespace {

// The built-in levels carry each level's other right answers on its line after a '|'
// (tools/embed_levels.cmake): the level file's text and the answers file's lines again.
void PartEmbedded(std::string_view merged, std::string_view unmatched, std::string& levels, std::string& also) {
    while (!merged.empty()) {
        const size_t end = merged.find('\n');
        const std::string_view line = merged.substr(0, end == std::string_view::npos ? merged.size() : end + 1);
        merged.remove_prefix(line.size());
        const size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            levels += line;
            continue;
        }
        levels += line.substr(0, bar);
        if (line.back() == '\n') levels += '\n';
        also += line;
        if (line.back() != '\n') also += '\n';
    }
    also += unmatched;
}

}  // namespace

GameCatalog BuiltInCatalog() {
    GameCatalog c{BuiltInGameTypes(), {}, {}, {}};
    for (const GameType& t : c.types) {
        TextAsset& a = c.levels.emplace_back();
        TextAsset& m = c.meanings.emplace_back();
        TextAsset& o = c.also.emplace_back();
        a.name = t.levelFile();
        m.name = t.meaningsFile();
        o.name = t.alsoFile();
        a.error = "not built into this program";
        for (const EmbeddedLevels& e : kEmbeddedLevels)
            if (t.id == e.id) {
                PartEmbedded(e.text, e.also, a.text, o.text);
                m.text = e.meanings;
                a.error.clear();
            }
    }
    return c;
}

GameCatalog CatalogFromDir(const std::string& dir) {
    GameCatalog c{BuiltInGameTypes(), {}, {}, {}};
    for (const GameType& t : c.types) {
        TextAsset& a = c.levels.emplace_back();
        a.name = t.levelFile();
        std::string err;
        if (ReadBoundedFile(dir + "/" + a.name, kMaxLevelFileBytes, a.text, err) != ReadStatus::Ok) {
            a.text.clear();
            a.error = err;
        }
        // Meanings are optional: without the file the levels play as they are.
        TextAsset& m = c.meanings.emplace_back();
        m.name = t.meaningsFile();
        if (ReadBoundedFile(dir + "/" + m.name, kMaxLevelFileBytes, m.text, err) != ReadStatus::Ok) m.text.clear();
        // So are other right answers: without them only the listed answer solves a level.
        TextAsset& o = c.also.emplace_back();
        o.name = t.alsoFile();
        if (ReadBoundedFile(dir + "/" + o.name, kMaxLevelFileBytes, o.text, err) != ReadStatus::Ok) o.text.clear();
    }
    return c;
}

}  // namespace pt
