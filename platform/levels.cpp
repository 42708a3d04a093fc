#include "platform/levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "levels_embedded.h"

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

bool ReadSmallFile(const std::string& path, long maxBytes, std::string& out, std::string& error) {
    // Non-blocking, so a FIFO in the file's place is refused rather than waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "it is a folder";
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (st.st_size > maxBytes) {
        error = "too large (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes; at most " +
                std::to_string(maxBytes) + ")";
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (static_cast<long>(out.size()) > maxBytes) {
            error = "too large";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

GameCatalog CatalogFromDir(const std::string& dir) {
    GameCatalog c{BuiltInGameTypes(), {}, {}, {}};
    for (const GameType& t : c.types) {
        TextAsset& a = c.levels.emplace_back();
        a.name = t.levelFile();
        std::string err;
        if (!ReadSmallFile(dir + "/" + a.name, kMaxLevelFileBytes, a.text, err)) {
            a.text.clear();
            a.error = err;
        }
        // Meanings are optional: without the file the levels play as they are.
        TextAsset& m = c.meanings.emplace_back();
        m.name = t.meaningsFile();
        if (!ReadSmallFile(dir + "/" + m.name, kMaxLevelFileBytes, m.text, err)) m.text.clear();
        // So are other right answers: without them only the listed answer solves a level.
        TextAsset& o = c.also.emplace_back();
        o.name = t.alsoFile();
        if (!ReadSmallFile(dir + "/" + o.name, kMaxLevelFileBytes, o.text, err)) o.text.clear();
    }
    return c;
}

}  // namespace pt
