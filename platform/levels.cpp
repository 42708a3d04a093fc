#include "platform/levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "levels_embedded.h"

namespace pt {

LevelAssets BuiltInLevels() {
    LevelAssets a;
    for (size_t i = 0; i < 3; ++i) {
        a[i].name = kLevelFileNames[i];
        a[i].text = std::string(kEmbeddedLevels[i]);
    }
    return a;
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

LevelAssets LevelsFromDir(const std::string& dir) {
    LevelAssets a;
    for (size_t i = 0; i < 3; ++i) {
        a[i].name = kLevelFileNames[i];
        std::string err;
        if (!ReadSmallFile(dir + "/" + kLevelFileNames[i], kMaxLevelFileBytes, a[i].text, err)) {
            a[i].text.clear();
            a[i].error = err;
        }
    }
    return a;
}

}  // namespace pt
