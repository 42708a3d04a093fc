#include "platform/levels.h"

#include "levels_embedded.h"
#include "platform/read_file.h"

namespace pt {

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
                a.text = e.text;
                m.text = e.meanings;
                o.text = e.also;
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
